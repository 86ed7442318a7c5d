// Numbers as text for the pages and the constraint messages: values with decimals and plain values
// of an item type, each in a new GlobalAlloc text the caller frees.
#pragma once

#include "platform/win/types.h"

// uiCom_FloatNumtoStr format flags.
inline constexpr DWORD UI_NUMFMT_DECIMAL = 0x40;              // without it nothing is formatted
inline constexpr DWORD UI_NUMFMT_DROP_ZERO_FRACTION = 0x100;  // "12" rather than "12.00"

// A new GlobalAlloc text of value with `decimals` (0-9) places: with signedFlag the value is signed
// and a negative one gets "-". Nothing (0, *out null) without UI_NUMFMT_DECIMAL, for more than nine
// places or without memory.
BOOL uiCom_FloatNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, DWORD formatFlags, DWORD value);

// A new GlobalAlloc text of value: with decimals not 0 as uiCom_FloatNumtoStr (UI_NUMFMT_DECIMAL),
// otherwise the value read as valueType (a number type of the devmode items) in a 24-character
// block. 1, or 0 with *out null.
BOOL uiNumtoStr(LPWSTR* out, int decimals, BOOL signedFlag, WORD valueType, DWORD value);
