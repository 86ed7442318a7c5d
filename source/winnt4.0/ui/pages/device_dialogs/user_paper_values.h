// Sizes of the user-defined paper dialog as the user types and reads them: tenths of a millimetre
// shown with one decimal, hundredths of an inch with two.
#pragma once

#include "platform/win/types.h"

// The sheet's units (UiData display and default unit) in the same numbers.
inline constexpr SHORT USP_UNIT_MM = 0;
inline constexpr SHORT USP_UNIT_INCH = 1;
// Characters of a formatted size with its end; the largest 32-bit value fits.
inline constexpr int USP_VALUE_CHARS = 16;

// A typed size: digits with at most one ".", one decimal in millimetres, two in inches (a missing
// fraction counts as 0). Tenths of a millimetre or hundredths of an inch; -1 for any other
// character, too many decimals, an empty text or a value above the 32-bit range.
LONG uiGetDefineValue(LPCWSTR text, SHORT unit);
// value in the unit's form ("210.0", "8.27") into out; 0 for a negative value or no room.
BOOL uiSetDefineValue(LONG value, SHORT unit, LPWSTR out, int outChars);
