/*
 * Takes a dialog message to its handler in two steps: the message becomes a slot number, and the
 * table of the window kind gives the function for that slot. uiMsg_CallMsgFnc runs the function
 * with a context made for that one call. Functions that pass messages on to controls pick one row,
 * or walk all rows, and call the row's custom handler or else the generic one. A handler that
 * stored a change sets info->updated, and uiMsg_SndMsgTargetControl then refreshes the display
 * before the context goes.
 */
#include "framework/dispatch.h"

#include "framework/button_control.h"

#include "framework/control_func.h"
#include "framework/drv_ui_doc.h"
#include "framework/lifecycle.h"
#include "framework/list_control.h"
#include "framework/msg_slots.h"
#include "framework/redisplay.h"
#include "platform/win/memory.h"

#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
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

// The slot tables of the three window kinds; unmapped slots get the default dialog handling.
constexpr UiMsgFunc kTarget = uiMsg_SndMsgTargetControl;
constexpr UiMsgFunc kAll = uiMsg_SndMsgAllControl;
constexpr UiMsgFunc kHelp = uiMsg_Help;
// Entries stand in the slot order of kMessageIndex, so slot 7, TCN_SELCHANGE, is null here. A slot
// added there needs an entry at the same place here: an entry left out shifts those after it and
// leaves the last one null without an error.
#define KVT_SLOTS(command, init, destroy)                                                                         \
  {command, init,    uiMsg_SetActive,   uiMsg_KillActive, uiMsg_Reset, uiMsg_Apply, kHelp,   nullptr, kTarget, kTarget, \
   kHelp,   kHelp,   uiMsg_MeasureItem, kTarget,          nullptr,     kTarget,     kAll,    kAll,    kAll,    nullptr, \
   destroy, uiMsg_GetDlgNo, kTarget, kTarget, uiMsg_DisplayConstMsg}
// Only the root has functions of its own for WM_COMMAND and WM_DESTROY; the two child kinds differ
// from each other just in WM_INITDIALOG.
constexpr UiMsgFunc FncTbl_Root[UI_SLOT_COUNT] = KVT_SLOTS(uiMsg_CommandOnRoot, uiMsg_InitDialogRoot, uiMsg_Destroy);
constexpr UiMsgFunc FncTbl_ChildTab[UI_SLOT_COUNT] = KVT_SLOTS(kTarget, uiMsg_InitDialogChildTab, nullptr);
constexpr UiMsgFunc FncTbl_ChildDlg[UI_SLOT_COUNT] = KVT_SLOTS(kTarget, uiMsg_InitDialogChildDlg, nullptr);
#undef KVT_SLOTS

const UiMsgFunc* TableOf(SHORT windowKind) {
  switch (windowKind) {
    case UI_WND_ROOT: return FncTbl_Root;
    case UI_WND_CHILDTAB: return FncTbl_ChildTab;
    case UI_WND_CHILDDLG: return FncTbl_ChildDlg;
    default: return nullptr;
  }
}

const UiControlTbl* RowById(const UiControlTbl* rows, WORD count, LONG id) {
  for (WORD i = 0; rows != nullptr && i < count; ++i) {
    if (rows[i].controlId == id) return &rows[i];
  }
  return nullptr;
}

// The row a routed message is for, or null.
const UiControlTbl* local_GetTargetIdTbl(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                         const DspPrpInfo* prp) {
  switch (message) {
    case WM_VKEYTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // These messages bring the control's window in lParam instead of an ID, so the window of
      // each row is looked up and compared.
      for (WORD i = 0; i < prp->rowCount; ++i) {
        const UiControlTbl& row = prp->rows[i];
        if (row.controlId != UI_ID_NONE && GetDlgItem(dialog, row.controlId) == reinterpret_cast<HWND>(lParam))
          return &row;
      }
      return nullptr;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case UIMSG_GETCTLPARAM:
    case UIMSG_CTLRESERVED: {
      // WM_COMMAND carries the notification code in the high word of wParam, so only the low word
      // is the ID; the other messages use wParam whole.
      const LONG id = message == WM_COMMAND ? LOWORD(wParam) : static_cast<LONG>(wParam);
      // The window's own rows come first, so a dialog that lists a common button's ID replaces its
      // common behavior.
      if (const UiControlTbl* row = RowById(prp->rows, prp->rowCount, id)) return row;
      return RowById(UiIdTblComButton, UiIdTblComButtonCount, id);
    }
    default:
      return nullptr;
  }
}

}  // namespace

int local_GetMsgIndex(UINT message, LPARAM lParam) {
  for (int slot = 0; slot < UI_SLOT_COUNT; ++slot) {
    if (kMessageIndex[slot].message != message) continue;
    if (message != WM_NOTIFY) return slot;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return -1;
    // Relies on the WM_NOTIFY rows standing next to each other: the scan starts at the first one
    // and ends at the first row of another message, so a notification row placed elsewhere would
    // not be found.
    for (int n = slot; n < UI_SLOT_COUNT && kMessageIndex[n].message == WM_NOTIFY; ++n) {
      if (static_cast<UINT>(header->code) == kMessageIndex[n].code) return n;
    }
    return -1;
  }
  return -1;
}

// TRUE with a null *function means that the message has a slot but this window kind leaves it to
// the default handling. On FALSE neither output is written.
BOOL uiMsg_GetMsgFncTemplete(UINT message, WPARAM, LPARAM lParam, SHORT windowKind, UiMsgFunc* function, int* slot) {
  if (function == nullptr || slot == nullptr) return FALSE;
  const UiMsgFunc* table = TableOf(windowKind);
  const int index = local_GetMsgIndex(message, lParam);
  if (table == nullptr || index < 0) return FALSE;
  *function = table[index];
  *slot = index;
  return TRUE;
}

// TRUE says only that the arguments were valid; when the two slots differ, *function stays as it
// was.
BOOL uiMsg_ReplaceMsgFnc(UiMsgFunc own, int ownSlot, UiMsgFunc* function, int slot) {
  if (function == nullptr || ownSlot < 0 || ownSlot >= UI_SLOT_COUNT || slot < 0 || slot >= UI_SLOT_COUNT) return FALSE;
  if (ownSlot == slot) *function = own;
  return TRUE;
}

UiControlFunc uiSearchControlFunc(WORD type) {
  // These types have no generic handler, so a row of theirs does nothing unless it has a custom
  // one.
  if (type == UI_CTL_CUSTOM || type == UI_CTL_PICTURE) return nullptr;
  for (const UiControlFuncRow* row = uiControlFunc; row->handler != nullptr; ++row) {
    if (row->type == type) return row->handler;
  }
  return nullptr;
}

// Gives the last answer that differs from neutral, except for UIMSG_OKCHECK, where the first such
// answer ends the walk. With neutral 0 and answers 0, 3, 0, 5 the result is 5, but 3 for
// UIMSG_OKCHECK, and the fourth control is then not asked.
int uiAllControl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows, WORD count,
                 int neutral) {
  if (info == nullptr || rows == nullptr) return neutral;
  // A handler may ask every control from within its own call: it gets its own context back.
  const UiControlFunc callersCommon = info->common;
  const UINT callersMessage = info->message;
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
  // Put back because the loop overwrote both for each row; a handler that started this walk would
  // otherwise chain to the generic handler of the last row.
  info->common = callersCommon;
  info->message = callersMessage;
  return result;
}

// 0 means the number was asked for and the request is answered, even when lParam is null; 1 means
// the message was a different one.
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

namespace {
// What each common button does when the window's own rows do not list it.
const UiButtonParam kComOk = {UI_BTN_OK, nullptr, 0};
const UiButtonParam kComCancel = {UI_BTN_CANCEL, nullptr, 0};
const UiButtonParam kComDefault = {UI_BTN_DEFAULT, nullptr, 0};
const UiButtonParam kComHelp = {UI_BTN_HELP, nullptr, 0};
}  // namespace

// Searched only after the window's own rows. Two IDs lead to cancel: 1091 and 2, which is
// IDCANCEL, the ID the dialog manager sends for Escape.
const UiControlTbl UiIdTblComButton[] = {
    {1092, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kComOk, UI_ID_NONE, UI_ID_NONE, &ComSubIdTbl_Admin},
    {1091, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kComCancel, UI_ID_NONE, UI_ID_NONE, &ComSubIdTbl_Admin},
    {2, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kComCancel, UI_ID_NONE, UI_ID_NONE, &ComSubIdTbl_Admin},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kComDefault, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1341, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kComHelp, UI_ID_NONE, UI_ID_NONE, &ComSubIdTbl_Admin},
};
// Bounds the search by ID, so it must change together with the table; a row past this count is not
// found.
const WORD UiIdTblComButtonCount = 5;

namespace {
// The rows of the dialog number from the sheet's control-info copies and a new context; the owner is
// the sheet's parent for a page, the stored owner for a child window. False when memory runs out.
bool local_InitDspPrpInfo(HWND dialog, UINT message, LONG dialogNo, SHORT windowKind, DspPrpInfo* prp) {
  auto* info = static_cast<MsgInfo*>(GlobalAlloc(GPTR, sizeof(MsgInfo)));
  if (info == nullptr) return false;
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  const HWND owner = windowKind == UI_WND_ROOT ? GetParent(dialog) : table == nullptr ? nullptr : table->owner;
  uiInitMsgInfo(info, dialog, owner, dialogNo, message, windowKind);
  *prp = DspPrpInfo{info, nullptr, 0, windowKind};
  // Without sheet data the rows stay null with a count of 0, and the call still goes ahead: a
  // command can then only reach the common buttons.
  if (table != nullptr && table->uiData != nullptr) {
    uiDrvUiDoc_GetControlTblPtrAndNum(table->uiData->drvUiDoc, dialogNo, &prp->rows, &prp->rowCount);
  }
  return true;
}

// The row's handler, custom or generic, with the message; 0 when the row has none.
int local_SendMsgToTargetCtl(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row) {
  // Set even when a custom handler runs, since that handler may chain to the generic one through
  // uiCallCommonHandler.
  info->common = uiSearchControlFunc(row->type);
  const UiControlFunc handler = row->custom != nullptr ? row->custom : info->common;
  if (handler == nullptr) return 0;
  info->message = message;
  return handler(info, message, wParam, lParam, row, row->param);
}
}  // namespace

// The context lives exactly as long as the function call, so a handler must not keep info or prp.
// A message sent from within a handler and dispatched here gets a context of its own. The result
// is 0 without a function or without memory.
INT_PTR uiMsg_CallMsgFnc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, SHORT windowKind,
                         UiMsgFunc function) {
  if (function == nullptr) return 0;
  DspPrpInfo prp{};
  if (!local_InitDspPrpInfo(dialog, message, dialogNo, windowKind, &prp)) return 0;
  const INT_PTR result = function(dialog, message, wParam, lParam, dialogNo, &prp);
  // Releases what the context holds, so it has to come before the block itself is freed.
  uiFreeMsgInfo(prp.info);
  GlobalFree(prp.info);
  return result;
}

// 1 means no row was found for the message; otherwise the result is the handler's, or 0 when the
// row has no handler.
INT_PTR uiMsg_SndMsgTargetControl(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (dialog == nullptr || prp == nullptr || prp->info == nullptr) return 1;
  const UiControlTbl* row = local_GetTargetIdTbl(dialog, message, wParam, lParam, prp);
  if (row == nullptr) return 1;
  MsgInfo* info = prp->info;
  const int result = local_SendMsgToTargetCtl(info, message, wParam, lParam, row);
  if (info->updated) {
    // Every control re-reads its value and state after a stored change.
    uiUpdateDisplay(info, info->changedIds);
    // Cleared only after the refresh, which reads the changed-ID list; dropping the list first
    // would leave uiUpdateDisplay nothing to go by.
    info->updated = FALSE;
    uiSetChangedID(info, nullptr);
  }
  info->common = nullptr;
  return result;
}

INT_PTR uiMsg_CommandOnRoot(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // Compares the whole of wParam, so it matches IDCANCEL only with a notification code of 0, as
  // Escape or a button click sends it. The root then leaves it alone before the common row for ID
  // 2 is tried; 1091 is still routed.
  if (message == WM_COMMAND && wParam == IDCANCEL) return 0;
  return uiMsg_SndMsgTargetControl(dialog, message, wParam, lParam, dialogNo, prp);
}
