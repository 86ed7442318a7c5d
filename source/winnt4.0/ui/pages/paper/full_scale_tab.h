// The full-scale printing tab (dialog 28): four page margins per paper of the model, edited while
// full-scale printing is on and stored per user at Apply.
#pragma once

#include "framework/msg_info.h"

inline constexpr UINT UI_MSG_MARGIN_NO_AREA = 727;
inline constexpr UINT UI_MSG_MARGIN_RANGE = 700;

int uiImageableAreaInfo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param);
int uiFll_PaperList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiFll_MarginEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
int uiFll_MarginSpin(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);
int uiPaperMarginUnitRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param);
int uiFll_SpaceIcon(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiFll_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param);

// The range message of a margin edit: message 700 with the item's name and the limits in the
// display unit with its decimals ("%ld.%01ld" or "%ld.%02ld"), caption 265, warning.
void local_MgnErrMsg(MsgInfo* info, const UiControlTbl* row, LONG minimum, LONG maximum);
// A limit in the display unit's fixed point: whole part, point and decimals (1 or 2) digits.
std::u16string local_MgnLimitText(LONG value, LONG decimals);
// The side icon of a control for the orientation (item 7): 0 found, 1 none.
int uiFll_GetSpaceIconID(MsgInfo* info, DDMID id, LONG controlId, UINT* iconId);
