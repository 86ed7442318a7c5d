// The margin icons (controls 1199 and 1205) and the booklet icons (1508 and 1531): an icon of the
// resource module chosen from the settings and given to the static control.
#pragma once

#include "bmp_result.h"

#include "platform/win/types.h"

#include <cstdint>
#include <variant>

namespace kvt::preview {

struct MarginIconSettings {
  std::int32_t rotation;    // item 0x1B5, its low byte counts (margin icons)
  std::int32_t marginEdge;  // item 0x10B (margin icons)
  std::int32_t item50B;     // booklet icons
  std::int32_t bookletDirection;  // item 0x142 (booklet icons)
};

// The icon ID for the control, or 1 when no icon fits.
std::variant<WORD, BmpResult> MarginIconId(int controlId, const MarginIconSettings& settings);

// Sets the icon on the dialog's control. 5 when the icon cannot be loaded, 1 when none fits and 6
// without the control (the control keeps its icon).
BmpResult bmp_DrawMarginIcon(HMODULE module, HWND dialog, int controlId, const MarginIconSettings& settings);

}  // namespace kvt::preview
