// The base units that turn dialog units into pixels. On Windows they come from the dialog font's
// average character width and height; the pinned font that stands in for "MS Shell Dlg" measures
// 6 x 12 at 8 points where Windows' measures 6 x 13, so the classic values of an 8-point dialog font
// stand for every font, scaled by its point size and by the screen's pixels per inch (6 x 13 at 96,
// 8 x 16 at 120, as Windows' small and large fonts), and templates lay out as on Windows. This is the
// one place to switch to measured metrics.
#pragma once

#include "platform/win/types.h"

namespace kvt::user {

struct BaseUnits {
  int x = 6;   // average character width in pixels
  int y = 13;  // character height in pixels
};

BaseUnits DialogFontBaseUnits(WORD pointSize);
// Dialog units to pixels: x * base.x / 4, y * base.y / 8, rounded as MulDiv does.
RECT DialogUnitsToPixels(const RECT& units, const BaseUnits& base);

}  // namespace kvt::user
