// The push buttons of modal child windows: OK and Cancel of a child dialog, the buttons that open a
// child dialog or child property sheet on copies of the page's settings, and the help button.
#pragma once

#include "framework/button_control.h"

// Every control validates (UIMSG_OKCHECK); then the dialog is left, applied and ended with 1. A
// refusal, also by the kill-active or the Apply, shows the dialog's state again and keeps it open;
// 1 when the dialog ended.
BOOL uiButtonOK(MsgInfo* info);
// Pending input dropped (UIMSG_CANCEL), the dialog left without checks (button kind 2), reset and
// ended with 2.
BOOL uiButtonCancel(MsgInfo* info);
// Kinds 4 and 5: the child window on copies of the page's settings, which it hands back with its
// renewal copy when it closes; the page is left before and activated again after. 1 done (also when
// the check of the record's item stopped the opening), 0 failure or nothing opened.
int uiButtonMakeScreen(HWND dialog, MsgInfo* info, const UiControlTbl* row, const UiButtonParam* param);
// The modal child dialog of the record with the child table; its result, -1 without record, template
// or procedure.
INT_PTR uiButtonMakeDialog(HWND dialog, MsgInfo* info, const UiControlTbl* row, const UiButtonMakeDisp* record,
                           UiLParamTbl* child);
// The child property sheet of the record: 1 ended with OK, 2 ended without changes, -1 failure (no
// caption, a page without template or procedure).
INT_PTR uiButtonMakeTabSheet(HWND dialog, MsgInfo* info, const UiControlTbl* row, const UiButtonMakeSheet* record,
                             UiLParamTbl* child);
// True when the record's child property sheet can open: it has a caption and pages that name their
// template and procedure. A button whose sheet cannot open is shown disabled.
bool uiButtonSheetCanOpen(const UiData* data, const UiButtonMakeSheet& record);
// Whether the model has none of the settings the window of dialogNo shows: its rows name settings of
// the device description (the page-level rows and the UI's own items left out) and the model
// describes none of them. A button that opens only such windows offers nothing: it is hidden.
bool uiButtonWindowHasNoSetting(HWND dialog, LONG dialogNo);
// Help for the dialog: its help context in the sheet's help file.
BOOL uiButtonHelp(MsgInfo* info);
// 1 when the focus is on the dialog's Cancel button (1091 or IDCANCEL): a field left for Cancel is
// not checked.
BOOL uiFocusOnCancel(HWND dialog);
// 1 when the focus went to the dialog's Cancel button or out of the dialog (it ends, or the user went
// to another window): a field of a child dialog left so is not checked, and tells nothing.
BOOL uiFocusLeavesDialog(HWND dialog);
