// Unit conversions through the engine's floating-point object.
#include "core/kernel/services/km_units.h"

#include "platform/engine/engine.h"

namespace {

LONG Scale(LONG value, LONG multiplier, LONG divisor) {
  FLOATOBJ f;
  FLOATOBJ_SetLong(&f, value);
  FLOATOBJ_MulLong(&f, multiplier);
  // The product stays in the floating-point object: 297000 microns times 18432 is 5474304000,
  // beyond a 32-bit LONG, while the divided result, about 215523, fits again.
  FLOATOBJ_DivLong(&f, divisor);
  return FLOATOBJ_GetLong(&f);
}

}  // namespace

LONG MicronToPSReal(LONG micrometres) { return Scale(micrometres, 18432, 25400); }
LONG PSRealToMicron(LONG value) { return Scale(value, 25400, 18432); }
LONG PSRealToPixel(LONG value, LONG dotsPerInch) { return Scale(value, dotsPerInch, 18432); }
