// Painting a picture control: which picture each control shows and how it is drawn, and the paint
// itself, which always validates the control whatever the builder or the drawing answers.
#pragma once

#include "bmp_draw.h"

#include <functional>
#include <optional>

namespace kvt::preview {

enum class PictureKind {
  kSingleBitmap,
  kLayout,
  kHardware,
  kModelLogo,
  kColorAdjustment,
  kGraphics,
  kMixedSize,
  kNone,  // subclassed and repainted, nothing drawn
};

struct PictureControl {
  PictureKind kind;
  DrawMode mode;
};

// The picture of a control ID; nothing for a control that is not a picture.
std::optional<PictureControl> PictureForControl(int controlId);

using LayerBuilder = std::function<BmpResult(UiPalette& palette, UiLayer& layer)>;

// Handles WM_PAINT of the control: begins and ends painting in every case, builds the layer (a null
// builder draws nothing) and draws it over the client area. Layer and palette are freed whatever
// the builder answered.
BmpResult bmp_PaintControl(HMODULE module, HWND control, const LayerBuilder& builder, DrawMode mode);

}  // namespace kvt::preview
