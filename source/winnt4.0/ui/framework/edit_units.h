// Length edits between the stored form (millimetres) and the form shown in the sheet's display unit.
#pragma once

#include "core/ui_services/ui_control_rows.h"
#include "platform/win/types.h"

inline constexpr int UI_UNIT_TO_STORED = 1;
inline constexpr int UI_UNIT_TO_SHOWN = 2;

// Converts value of item id in the direction given (UI_UNIT_TO_STORED: a typed value in the display
// unit into millimetres; UI_UNIT_TO_SHOWN: the reverse) for the sheet of dialog. Only the length
// items (margins and offsets 0x10C, 0x10D, 0x144; print positions 0x1CC, 0x1CD; paper margins 0x721
// to 0x724) have a unit form: for them *out is the converted value (in millimetres it is the value
// itself) and the result 1; any other item passes the value through with result 0.
BOOL uiEdit_ChangeMMorInch(HWND dialog, int direction, DDMID id, LONG value, LONG* out);
