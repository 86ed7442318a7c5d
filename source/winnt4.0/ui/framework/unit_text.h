// The sheet's length unit on the pages: the unit words beside length edits and the millimetre/inch
// radio pair.
#pragma once

#include "platform/win/types.h"

inline constexpr UINT UI_STR_UNIT_MM = 460;
inline constexpr UINT UI_STR_UNIT_INCH = 461;
inline constexpr int UI_UNIT_WORD_CHARS = 32;
inline constexpr SHORT UI_UNIT_MM = 0;
inline constexpr SHORT UI_UNIT_INCH = 1;

// Sets the unit word (string 460 or, for inches, 461) as the text of every control of the 0-ended
// list. 1, or 0 without list, resource module or word.
BOOL uiMmInchUpdateUnitTxt(HWND dialog, SHORT unit, const LONG* controlIds, HINSTANCE resource);
// Checks the pair's button of the unit: the second for inches, else the first.
BOOL local_SetUnitRadio(HWND dialog, SHORT unit, LONG firstId, LONG secondId);
