// Numbers as the pages show and read them: typed decimal text to a 32-bit value, and values with
// decimals to text.
#pragma once

#include "platform/win/types.h"

// uiCom_FloatNumtoStr format flags.
inline constexpr DWORD UI_NUMFMT_DECIMAL = 0x40;         // without it nothing is formatted
inline constexpr DWORD UI_NUMFMT_DROP_ZERO_FRACTION = 0x100;  // "12" rather than "12.00"

// Typed text to a 32-bit value: an optional "-" or "+", then 1 to 10 decimal digits and nothing else,
// at most 4294967295 (at least -2147483648 with "-"). 1 with *value set; 0 and *value 0 otherwise.
BOOL uiComAtoDW(LPCSTR text, DWORD* value);

// A new GlobalAlloc text of value with `decimals` (0-9) places: with signedFlag the value is signed
// and a negative one gets "-". Nothing (0, *out null) without UI_NUMFMT_DECIMAL, for more than nine
// places or without memory.
BOOL uiCom_FloatNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, DWORD formatFlags, DWORD value);
