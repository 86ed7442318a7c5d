/*
 * Derives a dialog font's base units from its point size and the screen's resolution, and scales
 * rectangles by them.
 */
#include "platform/user/dialog_units.h"

#include "platform/gdi/gdi.h"
#include "platform/user/window.h"

namespace kvt::user {

BaseUnits DialogFontBaseUnits(WORD pointSize) {
  constexpr int kClassicPixelsPerInch = 96;
  constexpr BaseUnits kEightPoint{6, 13};
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const int points = pointSize == 0 ? 8 : pointSize;
  // One MulDiv rounds once: 10 points at 96 pixels per inch give 6 * 960 / 768 = 7.5, so 8, by
  // 16.25, so 16.
  return BaseUnits{MulDiv(kEightPoint.x * points, pixelsPerInch, 8 * kClassicPixelsPerInch),
                   MulDiv(kEightPoint.y * points, pixelsPerInch, 8 * kClassicPixelsPerInch)};
}

RECT DialogUnitsToPixels(const RECT& units, const BaseUnits& base) {
  return RECT{MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
              MulDiv(units.bottom, base.y, 8)};
}

}  // namespace kvt::user
