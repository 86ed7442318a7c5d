/*
 * Gives handlers checked access to the fields of a message context. The out-argument accessors
 * share two templates that hold the null checks, with a lambda naming the field; the plain readers
 * return the field itself. The pointers they give out are borrowed, and stay good as long as the
 * context or the window's table keeps them.
 */
#include "framework/msg_info_access.h"

#include "core/util/resource_service.h"

namespace {

// The out-argument is left untouched on failure, so a caller may preset a default.
template <typename T, typename F>
BOOL MsgInfoAccessRead(const MsgInfo* info, T* out, F field) {
  if (info == nullptr || out == nullptr) return FALSE;
  *out = field(*info);
  return TRUE;
}

template <typename F>
BOOL Write(MsgInfo* info, F assign) {
  if (info == nullptr) return FALSE;
  assign(*info);
  return TRUE;
}

}  // namespace

BOOL uiMsgInf_SetCtrRet(MsgInfo* info, LONG value) {
  return Write(info, [&](MsgInfo& i) { i.controlReturn = value; });
}
BOOL uiMsgInf_GetCtrRet(const MsgInfo* info, LONG* value) {
  return MsgInfoAccessRead(info, value, [](const MsgInfo& i) { return i.controlReturn; });
}
// Changes the context's copy of the message; the window message itself is not affected.
BOOL uiMsgInf_SetMessage(MsgInfo* info, UINT message) {
  return Write(info, [&](MsgInfo& i) { i.message = message; });
}
BOOL uiMsgInf_GetMessage(const MsgInfo* info, UINT* message) {
  return MsgInfoAccessRead(info, message, [](const MsgInfo& i) { return i.message; });
}
BOOL uiGetDlgNo(const MsgInfo* info, LONG* dialogNo) {
  return MsgInfoAccessRead(info, dialogNo, [](const MsgInfo& i) { return i.dialogNo; });
}
BOOL uiGetEnable(const MsgInfo* info, BOOL* permission) {
  return MsgInfoAccessRead(info, permission, [](const MsgInfo& i) { return i.permission; });
}
BOOL uiGetUpDateFlag(const MsgInfo* info, BOOL* updated) {
  return MsgInfoAccessRead(info, updated, [](const MsgInfo& i) { return i.updated; });
}
// Sets the flag alone; uiSetUpDateMsgInfo also replaces the changed-ID list and the reporting row.
BOOL uiSetUpDateFlag(MsgInfo* info, BOOL updated) {
  return Write(info, [&](MsgInfo& i) { i.updated = updated; });
}
BOOL uiMsgInf_GetWindKind(const MsgInfo* info, SHORT* windowKind) {
  return MsgInfoAccessRead(info, windowKind, [](const MsgInfo& i) { return i.windowKind; });
}

HWND uiGetDlgHWnd(const MsgInfo* info) { return info == nullptr ? nullptr : info->dialog; }
HWND uiGetDlgHWndParent(const MsgInfo* info) { return info == nullptr ? nullptr : info->owner; }
// The context still owns this list: a later uiSetChangedID with another list, or uiFreeMsgInfo,
// frees it.
DDMID* uiGetChangedID(const MsgInfo* info) { return info == nullptr ? nullptr : info->changedIds; }
const UiControlTbl* uiGetUpDateIdTblPtr(const MsgInfo* info) { return info == nullptr ? nullptr : info->changedRow; }
CdddHandle* uiGetFileInfo(const MsgInfo* info) { return info == nullptr ? nullptr : info->ddd; }
KVTDEVMODE* uiGetDevmodeData(const MsgInfo* info) { return info == nullptr ? nullptr : info->devmode; }
PrinterData* uiGetPrinterData(const MsgInfo* info) { return info == nullptr ? nullptr : info->printerData; }

void uiSetDialogButtonKind(MsgInfo* info, LONG kind) {
  if (info != nullptr) info->buttonKind = kind;
}

// The view shares its pointers with the window's table, so it must not be freed as a setting-data
// copy. Writing through it changes the current settings.
BOOL uiGetSettingData(const MsgInfo* info, UiSettingData* view) {
  if (info == nullptr || view == nullptr) return FALSE;
  *view = {};
  view->devmode = info->devmode;
  view->printerData = info->printerData;
  // The context carries no fax or hidden-mark fields, so these come from the table; for a window
  // without one they stay zero.
  if (const UiLParamTbl* table = uiTabGetUiLParamTblPtr(info->dialog); table != nullptr) {
    view->faxAddress = table->current.faxAddress;
    view->hiddenMarkLength = table->current.hiddenMarkLength;
    view->hiddenMark = table->current.hiddenMark;
  }
  return TRUE;
}

HINSTANCE uiGetDlgHInst(const void*) { return resource_get_hInstance(); }
