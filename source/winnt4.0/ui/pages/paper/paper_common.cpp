/*
 * Helpers for the paper page and its tabs: they read and write settings through the context's
 * devmode, switch controls on and off, and run a dialog message through the framework with one
 * handler optionally replaced.
 */
#include "pages/paper/paper_common.h"

#include "core/devmode/ddm_access.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/ui_item_read.h"
#include "platform/user/dialog.h"

namespace kvt::paper {

bool ReadItem(const MsgInfo* info, DDMID id, LONG* value) {
  return info != nullptr && info->devmode != nullptr && uiReadItem(info->devmode, info->printerData, id, value);
}

bool WriteItem(const MsgInfo* info, DDMID id, WORD type, LONG value) {
  if (info == nullptr || info->devmode == nullptr) return false;
  // Narrowed copies live until the call ends, since data may point at either. Casting drops the
  // high bits: 300 written as a byte becomes 44.
  const SHORT narrow = static_cast<SHORT>(value);
  const BYTE byte = static_cast<BYTE>(value);
  const void* data = &value;
  DWORD size = sizeof(LONG);
  if (type == DdmTypeI16 || type == DdmTypeU16) {
    data = &narrow;
    size = sizeof(SHORT);
  } else if (type == DdmTypeByte) {
    data = &byte;
    size = 1;
  }
  return ddm_SetValue(id, info->devmode, info->printerData, type, size, data) == 0;
}

void ShowControl(HWND dialog, LONG controlId, bool shown) {
  HWND control = GetDlgItem(dialog, controlId);
  // A dialog without this control is no error; the call then does nothing.
  if (control == nullptr) return;
  EnableWindow(control, shown ? TRUE : FALSE);
  ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

INT_PTR PageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, SHORT kind, int slot,
                 UiMsgFunc own) {
  UiMsgFunc function = nullptr;
  int index = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, kind, &function, &index)) return FALSE;
  // The replacement needs the slot index found by the lookup above, so it comes between lookup and
  // call. A negative slot keeps the framework's function.
  if (slot >= 0) uiMsg_ReplaceMsgFnc(own, slot, &function, index);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, dialogNo, kind, function);
}

}  // namespace kvt::paper
