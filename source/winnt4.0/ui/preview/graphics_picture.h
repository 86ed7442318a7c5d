// The graphics picture (control 1285): one bitmap chosen from the colour mode (item 0x10E), the
// halftone (0x10F), item 0x186 and item 0x125.
#pragma once

#include "bmp_result.h"
#include "ui_layer.h"

#include <cstdint>
#include <variant>

namespace kvt::preview {

struct GraphicsSettings {
  std::int32_t colorMode;     // 0x10E
  std::int32_t halftone;      // 0x10F
  std::int32_t item186;       // 0x186
  std::int32_t item125;       // 0x125
  bool modeChoicesKnown;      // the sheet offers choices for 0x10E
  bool modeChoiceHasColor;    // one of them has the device value 2
};

// The bitmap ID, or 6 when no picture fits the settings.
std::variant<WORD, BmpResult> GraphicsPictureId(const GraphicsSettings& settings);

// A one-part layer of the chosen bitmap.
BmpResult bmp_MakeLayerGraphics(HMODULE module, HWND window, const GraphicsSettings& settings,
                                UiPalette& palette, UiLayer& layer);

}  // namespace kvt::preview
