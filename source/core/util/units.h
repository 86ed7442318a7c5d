// Unit and size conversions of paper dimensions.
#pragma once

#include "platform/win/types.h"

// From 0.1 mm to 0.01 inch, rounded half away from zero.
LONG qvlib_MMToInch(LONG tenthsOfMm);
// From 0.01 inch to 0.1 mm, rounded half away from zero.
LONG qvlib_InchToMM(LONG hundredthsOfInch);
// Splits a size in hundredths into its whole part and its two-digit (or, with oneDigit, one-digit)
// fraction. 0 without outputs.
BOOL qvlib_SeparatePaperSize(BOOL oneDigit, WORD value, DWORD* whole, DWORD* fraction);
