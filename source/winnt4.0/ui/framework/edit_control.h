// The generic handler of edit controls: numbers and texts of the settings shown in the control,
// texts stored as they are typed, numbers when the control loses the focus, the page is left or a
// child dialog's OK is pressed; refused input shows its message and the stored value again.
#pragma once

#include "framework/edit_info.h"
#include "framework/msg_info.h"

// The keep record of an edit, from activation to deactivation, apply or reset.
struct UiEditKeepData {
  LPWSTR stored;  // the text as stored (scrambled for password items), or null (number edits)
  LPWSTR shown;   // the text as last accepted in the control (number edits: as the sheet last showed it), or null
  DWORD spinning;        // an up-down control is writing into the edit: its focus loss is not checked
  DWORD messageOnScreen;  // an input message is shown: no second one
};

int uiEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param);

// The keep record of the row's control, or null.
UiEditKeepData* uiEditGetKeepData(HWND dialog, LONG controlId);
// 1 when a number edit still shows what the sheet put in it: the user has not changed it, and its
// stored value stands (read back, the text of another unit could make another value of it).
BOOL uiEditUnchangedNumber(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit);
// Wipes and frees the keep record's texts and the record, and removes it from the keep list.
void uiEditFreeCtlData(MsgInfo* info, const UiControlTbl* row);
// Frees a keep record (its texts wiped first).
void uiEditFreeEditData(UiEditKeepData* keep);
// Shows the stored value of the row's item in the control.
BOOL uiEditSetNowDataToControl(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit);
// Reads the typed value (shown form): UI_EDIT_VALID with *value (numbers) or *text (a new
// GlobalAlloc copy for texts, the caller frees it), UI_EDIT_INVALID, UI_EDIT_FAILED.
int uiEditGetInputData(MsgInfo* info, const UiControlTbl* row, LONG* value, LPWSTR* text, const UiEditInfo* edit,
                       BOOL strict);
// Validates and stores the typed input (checked by the given selection method, 0: the item's own):
// 3 disabled, 2 refused, 1 stored, other change-cycle results, -1 failure.
int uiEditKillChange(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit, BOOL strict, WORD method = 0);
// Activation: the text limit, the stored value shown and the keep record made.
void uiEditSetActive(MsgInfo* info, const UiControlTbl* row, const UiEditInfo* edit);
