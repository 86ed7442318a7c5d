// The sheet's length unit on the pages: the unit words beside length edits and the millimetre/inch
// radio pair.
#pragma once

#include "framework/msg_info.h"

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

// The millimetre and inch buttons of pages that edit lengths.
struct UiRadioTbl;
extern const UiRadioTbl RadioTblMgnMMorInch, RadioTblPrpMMorInch;

// Custom handler of a static-text row: writes the display unit's word into its control on
// PSN_SETACTIVE and UIMSG_REDISPLAY, then runs the generic handler.
int uiMmInchUnitTxtCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param);
// Custom handler of each button row of the unit pair (a UiRadioTbl of two IDs, millimetres first):
// shows the display unit and, when clicked, sets it and has the whole page shown again.
int uiMmInchUnitRadioCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param);

// The "minimum - maximum unit" range text of item id (limits in stored form) for the unit into out
// (outChars characters with the end): in inches the limits converted, those of user-defined paper
// sizes rounded to tens when the sheet shows paper sizes with one decimal; the item's decimals in
// that unit. 1 when the text was built.
BOOL uiMakeMMInchLimitTxt(HWND dialog, LONG controlId, DDMID id, LONG minimum, LONG maximum, SHORT unit, LPWSTR out,
                          int outChars);
// Custom handler of a static-text row that labels an edit with its range: on PSN_SETACTIVE and
// UIMSG_REDISPLAY the label becomes the item's name with the row's access key, suffix 466 and the
// range text in the display unit; then the generic handler runs and its result is returned.
int uiMMInchLimitTxtCtr(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
