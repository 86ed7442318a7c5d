// The custom handlers of the output page: the paper-source combo's choice states, the buttons that
// first offer the paper source their dialog needs, the cover-sheet button whose dialog depends on the
// device, and the mixed-size stapling dialog that opens by itself after a staple or punch choice.
#pragma once

#include "framework/msg_info.h"


// Offers to switch the paper source (item 0x109, combo 1016) to the choice with device value
// `wanted`, asking message messageId; nothing when no choice has that value, the choice is
// restricted or already set. On Yes the item is set, the combo shows it and the button row's values
// are read again. 1 when the source was switched.
BOOL local_CheckAndSolvePaperSourceCnst(MsgInfo* info, const UiControlTbl* buttonRow, LONG wanted, LONG messageId);
// The combo position of a choice: the choices before it that are not hidden (action 6).
LONG uiOutPaperSourceComboPos(HWND dialog, LONG choice);

int uiOutPprSource(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
int uiOutManualTray(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiOutPreferenceOfPapertype(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                               const void* param);
// The row's parameter is the UiIdTbl of the variant rows, picked by the cover dialog kind.
int uiOutCoverSheet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param);
int uiOutMixStaple(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param);
