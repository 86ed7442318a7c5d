#include "framework/dispatch.h"

#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"

namespace {

struct MessageIndex {
  UINT message;
  UINT code;  // the whole notification code of a WM_NOTIFY row
};

// Row n is slot n.
constexpr MessageIndex kMessageIndex[UI_SLOT_COUNT] = {
    {WM_COMMAND, 0},         {WM_INITDIALOG, 0},     {WM_NOTIFY, PSN_SETACTIVE},
    {WM_NOTIFY, PSN_KILLACTIVE}, {WM_NOTIFY, PSN_RESET}, {WM_NOTIFY, PSN_APPLY},
    {WM_NOTIFY, PSN_HELP},   {WM_NOTIFY, TCN_SELCHANGE}, {WM_VSCROLL, 0},
    {WM_HSCROLL, 0},         {WM_HELP, 0},           {WM_CONTEXTMENU, 0},
    {WM_MEASUREITEM, 0},     {WM_DRAWITEM, 0},       {WM_ERASEBKGND, 0},
    {WM_VKEYTOITEM, 0},      {WM_QUERYNEWPALETTE, 0}, {WM_PALETTECHANGED, 0},
    {WM_PAINT, 0},           {WM_MOUSEMOVE, 0},      {WM_DESTROY, 0},
    {UIMSG_GETDLGNO, 0},     {UIMSG_GETCTLPARAM, 0}, {UIMSG_CTLRESERVED, 0},
    {UIMSG_DISPLAYCONSTMSG, 0},
};

// The slot tables of the three window kinds. Slots whose functions (the page lifecycle, help,
// targeted routing, item measuring, the conflict messages) are not there yet stay empty, and their
// messages get the default dialog handling.
constexpr UiMsgFunc kRootTable[UI_SLOT_COUNT] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, uiMsg_SndMsgAllControl, uiMsg_SndMsgAllControl, uiMsg_SndMsgAllControl,
    nullptr, nullptr, uiMsg_GetDlgNo, nullptr, nullptr, nullptr,
};
constexpr const UiMsgFunc* kChildTabTable = kRootTable;
constexpr const UiMsgFunc* kChildDlgTable = kRootTable;

const UiMsgFunc* TableOf(SHORT windowKind) {
  switch (windowKind) {
    case UI_WND_ROOT: return kRootTable;
    case UI_WND_CHILDTAB: return kChildTabTable;
    case UI_WND_CHILDDLG: return kChildDlgTable;
    default: return nullptr;
  }
}

// Generic handlers by control type; they join with the control-type handlers.
constexpr UiControlFunc kGenericHandlers[UI_CTL_TYPE_COUNT] = {};

}  // namespace

int local_GetMsgIndex(UINT message, LPARAM lParam) {
  for (int slot = 0; slot < UI_SLOT_COUNT; ++slot) {
    if (kMessageIndex[slot].message != message) continue;
    if (message != WM_NOTIFY) return slot;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return -1;
    for (int n = slot; n < UI_SLOT_COUNT && kMessageIndex[n].message == WM_NOTIFY; ++n) {
      if (static_cast<UINT>(header->code) == kMessageIndex[n].code) return n;
    }
    return -1;
  }
  return -1;
}

BOOL uiMsg_GetMsgFncTemplete(UINT message, WPARAM, LPARAM lParam, SHORT windowKind, UiMsgFunc* function, int* slot) {
  if (function == nullptr || slot == nullptr) return FALSE;
  const UiMsgFunc* table = TableOf(windowKind);
  const int index = local_GetMsgIndex(message, lParam);
  if (table == nullptr || index < 0) return FALSE;
  *function = table[index];
  *slot = index;
  return TRUE;
}

BOOL uiMsg_ReplaceMsgFnc(UiMsgFunc own, int ownSlot, UiMsgFunc* function, int slot) {
  if (function == nullptr || ownSlot < 0 || ownSlot >= UI_SLOT_COUNT || slot < 0 || slot >= UI_SLOT_COUNT) return FALSE;
  if (ownSlot == slot) *function = own;
  return TRUE;
}

UiControlFunc uiSearchControlFunc(WORD type) {
  if (type >= UI_CTL_TYPE_COUNT || type == UI_CTL_CUSTOM || type == UI_CTL_PICTURE) return nullptr;
  return kGenericHandlers[type];
}

int uiAllControl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows, WORD count,
                 int neutral) {
  if (info == nullptr || rows == nullptr) return neutral;
  int result = neutral;
  for (WORD i = 0; i < count; ++i) {
    const UiControlTbl& row = rows[i];
    info->common = uiSearchControlFunc(row.type);
    const UiControlFunc handler = row.custom != nullptr ? row.custom : info->common;
    if (handler == nullptr) continue;
    info->message = message;
    const int answer = handler(info, message, wParam, lParam, &row, row.param);
    if (answer == neutral) continue;
    result = answer;
    if (message == UIMSG_OKCHECK) break;
  }
  info->common = nullptr;
  return result;
}

INT_PTR uiMsg_GetDlgNo(HWND, UINT message, WPARAM, LPARAM lParam, LONG dialogNo, DspPrpInfo*) {
  if (message != UIMSG_GETDLGNO) return 1;
  if (auto* number = reinterpret_cast<LONG*>(lParam); number != nullptr) *number = dialogNo;
  return 0;
}

INT_PTR uiMsg_SndMsgAllControl(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (message != WM_PAINT && message != WM_QUERYNEWPALETTE && message != WM_PALETTECHANGED) return 1;
  if (dialog == nullptr || prp == nullptr || prp->info == nullptr || prp->rows == nullptr) return 1;
  return uiAllControl(prp->info, message, wParam, lParam, prp->rows, prp->rowCount, 0);
}
