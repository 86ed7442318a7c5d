#include "platform/user/dialog_units.h"

#include "platform/user/window.h"

namespace kvt::user {

BaseUnits DialogFontBaseUnits(WORD pointSize) {
  constexpr BaseUnits kEightPoint{6, 13};
  if (pointSize == 0 || pointSize == 8) return kEightPoint;
  return BaseUnits{MulDiv(kEightPoint.x, pointSize, 8), MulDiv(kEightPoint.y, pointSize, 8)};
}

RECT DialogUnitsToPixels(const RECT& units, const BaseUnits& base) {
  return RECT{MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
              MulDiv(units.bottom, base.y, 8)};
}

}  // namespace kvt::user
