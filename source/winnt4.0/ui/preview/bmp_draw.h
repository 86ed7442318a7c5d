// Drawing a picture: its parts in order, optionally composed off-screen over a cleared background,
// with pure magenta (RGB 255, 0, 255) transparent in masked drawing and every other colour opaque.
#pragma once

#include "bmp_result.h"
#include "ui_layer.h"

namespace kvt::preview {

enum class Background {
  kPatterned,  // pattern brush of bitmap 374
  kPlain,      // the button face colour
};

// The button face colour of the standard scheme.
inline constexpr COLORREF kButtonFace = RGB(192, 192, 192);
inline constexpr WORD kPatternBitmapId = 374;

struct DrawMode {
  bool offScreen;  // compose in memory, parts masked, then copy
  bool clear;      // fill the rectangle with the background first
  Background background;
};

// Draws the layer into the device context over (left, top, right, bottom); the module gives the
// pattern bitmap. 1 for a null argument, 6 when a drawing step fails.
BmpResult bmp_DrawLayerOnSpecifiedDC(HMODULE module, HWND window, HDC dc, const RECT& area, const UiLayer& layer,
                                     HPALETTE palette, DrawMode mode);

// One part at its place; masked, its magenta pixels leave the target unchanged.
bool bmp_DrawParts(HDC target, const UiLayerPart& part, bool masked);

// True for the screen formats whose mask goes through an 8-bit read-back (16 and 32 bits).
bool bmp_IsSpecialBitCount(HDC dc);

}  // namespace kvt::preview
