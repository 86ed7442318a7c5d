/*
 * Converts paper dimensions in integer arithmetic, working on the magnitude and restoring the sign
 * last.
 */
#include "core/util/units.h"

#include <cstdlib>

namespace {

LONG WithSign(LONG value, int64_t magnitude) { return static_cast<LONG>(value < 0 ? -magnitude : magnitude); }

}  // namespace

LONG qvlib_MMToInch(LONG tenthsOfMm) {
  const int64_t magnitude = std::llabs(static_cast<int64_t>(tenthsOfMm));
  // One extra digit is kept for rounding: 2970 gives 11692, then 11697 / 10 = 1169. Converting
  // 1169 back gives 2969, so a round trip can lose a unit.
  return WithSign(tenthsOfMm, (magnitude * 1000 / 254 + 5) / 10);
}

LONG qvlib_InchToMM(LONG hundredthsOfInch) {
  const int64_t magnitude = std::llabs(static_cast<int64_t>(hundredthsOfInch));
  return WithSign(hundredthsOfInch, (magnitude * 254 / 10 + 5) / 10);
}

BOOL qvlib_SeparatePaperSize(BOOL oneDigit, WORD value, DWORD* whole, DWORD* fraction) {
  if (whole == nullptr || fraction == nullptr) return FALSE;
  *whole = value / 100u;
  *fraction = oneDigit ? (value % 100u) / 10u : value % 100u;
  return TRUE;
}
