// Numbers as the pages show and read them: typed decimal text to a 32-bit value, and values with
// decimals to text.
#pragma once

#include "core/devmode/ddm_items.h"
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

// The decimals a length item shows in a unit (1 inches, else millimetres) into *decimals: paper
// sizes (items 460, 461, 1825-1828 and the user-defined papers' widths and lengths) 2 in inches and
// 1 in millimetres, margins and offsets (268, 269, 324) 1 and 0. 1 for those items; 0, nothing
// written, for any other item or a null out-argument.
BOOL uiGetMmInchDotPos(DDMID id, SHORT unit, LONG* decimals);
