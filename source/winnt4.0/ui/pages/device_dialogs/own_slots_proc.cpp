/*
 * Looks up the framework's function for a message, offers the dialog's own two steps as
 * replacements in the slot found, and calls what results. A message without a function returns
 * FALSE, which leaves it to the dialog manager.
 */
#include "pages/device_dialogs/own_slots_proc.h"

#include "framework/msg_info.h"
#include "platform/user/window.h"

INT_PTR uiCallChildDlgWithOwnSlots(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                   UiMsgFunc initDialog, UiMsgFunc command) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_CHILDDLG, &function, &slot)) return FALSE;
  uiMsg_ReplaceMsgFnc(initDialog, local_GetMsgIndex(WM_INITDIALOG, 0), &function, slot);
  uiMsg_ReplaceMsgFnc(command, local_GetMsgIndex(WM_COMMAND, 0), &function, slot);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, dialogNo, UI_WND_CHILDDLG, function);
}
