// The custom handlers of the device settings page (dialog 5), the accounting page (46) and its
// detail dialog (47): which stored item a control edits for the account mode and owner kind, the
// automatic owner name, the password's stored form, and what a user without permission may change.
#pragma once

#include "framework/msg_info.h"

#define KVT_UI_HANDLER(name) \
  int name(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param)

KVT_UI_HANDLER(uiInitChangeDdmIDProc);
KVT_UI_HANDLER(uiInitConstDetailSetForEdit);
KVT_UI_HANDLER(uiInitJobOwnerPasswordProc);
KVT_UI_HANDLER(uiEditNumForFaxCont);
KVT_UI_HANDLER(uiIntDefaultButton);
KVT_UI_HANDLER(uiDlgInitQMRDisplayInit);
KVT_UI_HANDLER(uiInitUseAltQMR);
KVT_UI_HANDLER(uiInitAccountMode);
KVT_UI_HANDLER(uiInitBtnQMR);

// {account mode, control, item}: the item each mode-dependent control edits.
struct UiSelectChangeDdmId {
  SHORT accountMode;
  LONG controlId;
  DDMID ddmId;
};
extern const UiSelectChangeDdmId SelectInfoChangeDdmIdTable[18];
// The item of a control for an account mode, 0 when none.
DDMID uiChangeDdmIdOf(LONG controlId, SHORT accountMode);

// 1 when the setting type of the current account mode (0x142C or 0x142D) is 0 and edit 1343 is empty.
BOOL local_IsUserIDEditStringNULL(MsgInfo* info);
// Without permission on accounting models: item 0x142D at 0 lets the owner, password, account and
// charge ID be changed and not checks 3525-3527; at 1 the reverse. Other items: nothing.
void local_NoPermissionDimout(MsgInfo* info, DDMID id);
// Edit 3532 enabled exactly while edit 3531 holds text.
void local_ChargeUserIDPasswordDimout(MsgInfo* info);
// Writes the empty value of an item (an empty text, 0); 1 when written.
BOOL local_ClearItem(MsgInfo* info, DDMID id);
// The account mode of the context's settings (item 0x142B), 0 when it cannot be read.
SHORT uiAccountMode(const MsgInfo* info);
// The fax controller kind: 1 with capability 41, else 0.
WORD uiDeviceFaxControllerKind(const MsgInfo* info);
