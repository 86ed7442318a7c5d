// Numbers as the pages show and read them: typed decimal text to a 32-bit value, and the decimals
// of length items (number texts: core/ui_services/ui_number_text.h).
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/ui_services/ui_number_text.h"
#include "platform/win/types.h"

// Typed text to a 32-bit value: an optional "-" or "+", then 1 to 10 decimal digits and nothing else,
// at most 4294967295 (at least -2147483648 with "-"). 1 with *value set; 0 and *value 0 otherwise.
BOOL uiComAtoDW(LPCSTR text, DWORD* value);

// The decimals a length item shows in a unit (1 inches, else millimetres) into *decimals: paper
// sizes (items 460, 461, 1825-1828 and the user-defined papers' widths and lengths) 2 in inches and
// 1 in millimetres, margins and offsets (268, 269, 324) 1 and 0. 1 for those items; 0, nothing
// written, for any other item or a null out-argument.
BOOL uiGetMmInchDotPos(DDMID id, SHORT unit, LONG* decimals);
