/*
 * Builds the context handed to message handlers and keeps its changed-ID list. uiInitMsgInfo
 * borrows the devmode, printer data and device handle from the window's table; the context owns
 * the changed-ID list alone, so uiFreeMsgInfo must end its use.
 */
#include "framework/msg_info.h"

#include "platform/user/window.h"
#include "platform/win/memory.h"

UiLParamTbl* uiTabGetUiLParamTblPtr(HWND window) {
  if (window == nullptr) return nullptr;
  return reinterpret_cast<UiLParamTbl*>(GetWindowLongPtrW(window, DWLP_USER));
}

// The zero fill drops an earlier changed-ID list without freeing it, so a context that is used
// again must go through uiFreeMsgInfo first.
BOOL uiInitMsgInfo(MsgInfo* info, HWND dialog, HWND owner, LONG dialogNo, UINT message, SHORT windowKind) {
  if (info == nullptr) return FALSE;
  *info = {};
  info->message = message;
  info->dialog = dialog;
  info->owner = owner;
  info->dialogNo = dialogNo;
  info->windowKind = windowKind;
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  if (table != nullptr && table->uiData != nullptr) {
    info->permission = table->uiData->permission;
    info->ddd = table->uiData->ddd;
  }
  if (table != nullptr) {
    info->devmode = table->current.devmode;
    info->printerData = table->current.printerData;
  }
  return TRUE;
}

void uiFreeMsgInfo(MsgInfo* info) { uiSetChangedID(info, nullptr); }

void uiSetChangedID(MsgInfo* info, DDMID* list) {
  if (info == nullptr) return;
  // Setting the list already held must not free it, or the context would keep a dead pointer.
  if (info->changedIds != nullptr && info->changedIds != list) GlobalFree(info->changedIds);
  info->changedIds = list;
}

void uiSetUpDateMsgInfo(MsgInfo* info, BOOL updated, DDMID* list, const UiControlTbl* row) {
  if (info == nullptr) return;
  info->updated = updated;
  uiSetChangedID(info, list);
  info->changedRow = row;
}

BOOL uiSearchChangedId(const MsgInfo* info, DDMID id) {
  if (info == nullptr || info->changedIds == nullptr) return FALSE;
  // The 0 that ends the list also means that ID 0 is not found.
  for (const DDMID* p = info->changedIds; *p != 0; ++p) {
    if (*p == id) return TRUE;
  }
  return FALSE;
}

BOOL uiGetDdmPrtData(const MsgInfo* info, KVTDEVMODE** devmode, PrinterData** printerData) {
  if (info == nullptr || devmode == nullptr) return FALSE;
  *devmode = info->devmode;  // the data core reads the devmode alone this way
  if (printerData == nullptr) return FALSE;
  *printerData = info->printerData;
  return TRUE;
}

LONG uiGetDialogButtonKind(const MsgInfo* info) { return info == nullptr ? -1 : info->buttonKind; }
