// What the framework does when a page or child dialog is created, activated, left, applied and
// cancelled: the slot functions of WM_INITDIALOG and the property-sheet notifications, with the
// dim-out without permission, the public fields made from the private settings and the hidden-mark
// check at Apply.
#pragma once

#include "framework/dispatch.h"

// Slot functions.
INT_PTR uiMsg_InitDialogRoot(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
INT_PTR uiMsg_InitDialogChildTab(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                 DspPrpInfo* prp);
INT_PTR uiMsg_InitDialogChildDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                 DspPrpInfo* prp);
INT_PTR uiMsg_SetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
INT_PTR uiMsg_KillActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
INT_PTR uiMsg_Apply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
INT_PTR uiMsg_Reset(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);

// Stores the table with the window, titles a child dialog, builds the data tables and lets every
// control initialise; the controls' answer, or 0.
INT_PTR uiInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UiLParamTbl* table, LONG dialogNo,
                     MsgInfo* info, const UiControlTbl** rows, WORD* count, SHORT windowKind);
// Activation: tables rebuilt after an Apply, values, shown entries, constraints, controls, labels,
// dim-out without permission. Always 0. wParam -201: a re-activation after a refused kill-active,
// which keeps the unit the user chose.
INT_PTR uiSetActive(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                    WORD count);
// Every control validates; a refusal (1) shows the page's current state again.
INT_PTR uiKillActive(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                     WORD count);
// 0 applied; non-zero keeps the page (2: the hidden-mark settings were refused, 3: the settings
// could not be made into their public form, which the user is told).
INT_PTR uiApply(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                WORD count, SHORT windowKind);
INT_PTR uiReset(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                WORD count, SHORT windowKind);

// Reports the Apply to the common property-sheet UI; 1.
BOOL uiApplyMsgSend(HWND dialog, MsgInfo* info, UiData* data);
// The private settings into the public devmode fields; 1, or 0 at the first conversion that fails.
BOOL uiParentApply(HWND dialog, UiData* data, void* devmode, void* printerData);
// 1 accepted (a check that cannot run switches the hidden-mark settings off, says so, and accepts),
// 0 refused by the add-on.
BOOL local_IsApplyZpkSetting(HWND dialog, UiData* data, UiSettingData* current, const UiSettingData* cancel);
// Without permission: controls without a sub-ID word and the dim-out list disabled (hidden when
// their item is), common buttons marked 1 enabled.
void local_SetActive_NoPermissionDimout(HWND dialog, const UiControlTbl* rows, WORD count, const UiControlInfo* info);

// The private settings messages show: the conversion failed, the hidden-mark check could not run.
inline constexpr UINT UI_MSG_APPLY_CONVERSION_FAILED = 5230;
inline constexpr UINT UI_MSG_HIDDEN_MARK_UNCHECKED = 5231;
