/*
 * Handles the output page's paper source list and the buttons that open the finishing dialogs. The
 * manual tray and paper type buttons first offer to switch the paper source; if the user agrees,
 * the item is written, the combo box and row data are brought into line and the item is recorded
 * as changed. The cover sheet button swaps in the row that suits the device, and the mixed
 * stapling button clicks itself when a staple or punch change calls for its dialog. All of them
 * end in the common button or combo box handler.
 */
#include "printer/output_handlers.h"

#include "core/devmode/ddm_access.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/list_control.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/ui_description.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_message.h"
#include "framework/ui_queries.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

namespace {

constexpr DDMID kOutputHandlersPaperSource = 0x0109;
constexpr LONG kPaperSourceCombo = 1016;
constexpr DDMID kOutputHandlersStaple = 0x0140, kOutputHandlersPunch = 0x0155;
constexpr LONG kMixedStapleValues[] = {9, 10};
constexpr LONG kMixedPunchValue = 5;
constexpr LONG kOutputHandlersMessageCaption = 265;
constexpr SHORT kOutputHandlersHidden = 6;

constexpr LONG kManualTraySource = 4, kManualTrayMessage = 5189;
constexpr LONG kPaperTypeSource = 7, kPaperTypeMessage = 5190;

// The choice of the item with device value `wanted`, or -1.
LONG ChoiceOfValue(const CdmSelectItemInfo* select, LONG wanted) {
  const LONG count = cdmGetSelectItemNum(select);
  for (LONG i = 0; i < count; ++i) {
    if (static_cast<LONG>(cdmGetSelectItemDevData(select, i)) == wanted) return i;
  }
  return -1;
}

// The item is read first to learn its type and size, which the write then reuses. If that read
// fails, nothing is written.
bool SetPaperSource(MsgInfo* info, LONG value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(kOutputHandlersPaperSource, info->devmode, info->printerData, &type, &size, &current) != DdmOk) return false;
  const auto raw = static_cast<DWORD>(value);
  return ddm_SetValue(kOutputHandlersPaperSource, info->devmode, info->printerData, type, size, &raw) == DdmOk;
}

// Asks the offer; true for Yes.
bool UserAccepts(MsgInfo* info, const CdmSelectItemInfo* select, LONG choice, LONG messageId) {
  LPCWSTR item = cdmGetSelectFuncName(select);
  LPCWSTR name = cdmGetSelectItemName(select, choice);
  // Without both names there is no question to ask, and the caller treats this like a No.
  if (item == nullptr || name == nullptr) return false;
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, 0, static_cast<UINT>(messageId), item, name, name)) return false;
  const int answer = uiMsgWindow(info->dialog, kOutputHandlersMessageCaption, nullptr, MB_YESNO | MB_ICONINFORMATION,
                                 UI_MSG_NO_STRING, text);
  // uiMakeMsg allocated the text, so it is released here once the message box has closed.
  GlobalFree(text);
  return answer == IDYES;
}

// The offer, then the button's own handling (its dialog opens either way).
int OfferThenOpen(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param, LONG wanted, LONG messageId) {
  // The outcome is ignored on purpose, as a refused or needless offer must not keep the dialog
  // from opening.
  if (message == WM_COMMAND) local_CheckAndSolvePaperSourceCnst(info, row, wanted, messageId);
  return uiButton(info, message, wParam, lParam, row, param);
}

// True when the item is among the changed ones and now holds one of the values; a value that was
// already set before does not count.
bool ChangedTo(MsgInfo* info, DDMID id, std::initializer_list<LONG> values) {
  if (!uiSearchChangedId(info, id)) return false;
  LONG value = 0;
  if (!uiCom_GetDmWordValue(info, id, &value)) return false;
  for (LONG wanted : values) {
    if (value == wanted) return true;
  }
  return false;
}

}  // namespace

// Turns a choice index into a list position by counting the earlier choices that are not hidden.
// If choice 1 is the sole hidden one, choice 4 sits at position 3. A choice whose action cannot be
// read counts as visible.
LONG uiOutPaperSourceComboPos(HWND dialog, LONG choice) {
  LONG position = 0;
  for (LONG i = 0; i < choice; ++i) {
    SHORT action = 0;
    if (!uiTabGetItemConstAction(dialog, kOutputHandlersPaperSource, i, &action, nullptr) || action != kOutputHandlersHidden) ++position;
  }
  return position;
}

BOOL local_CheckAndSolvePaperSourceCnst(MsgInfo* info, const UiControlTbl* buttonRow, LONG wanted, LONG messageId) {
  if (info == nullptr) return FALSE;
  const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, kOutputHandlersPaperSource);
  const LONG choice = ChoiceOfValue(select, wanted);
  if (choice < 0) return FALSE;
  SHORT action = 0;
  // A choice with any nonzero action is not offered, whether it is hidden or constrained in
  // another way.
  if (uiTabGetItemConstAction(info->dialog, kOutputHandlersPaperSource, choice, &action, nullptr) && action != 0) return FALSE;
  LONG current = 0;
  if (!uiCom_GetDmWordValue(info, kOutputHandlersPaperSource, &current) || current == wanted) return FALSE;
  // The user is asked before anything is written, so a No leaves the item and the controls as they
  // were.
  if (!UserAccepts(info, select, choice, messageId) || !SetPaperSource(info, wanted)) return FALSE;
  // CB_SETCURSEL sends no selection notice to the dialog, so the row data and the changed list
  // have to be updated by hand below.
  SendDlgItemMessageW(info->dialog, kPaperSourceCombo, CB_SETCURSEL,
                      static_cast<WPARAM>(uiOutPaperSourceComboPos(info->dialog, choice)), 0);
  if (const UiControlTbl* combo = uiSameIdTbl(info->dialog, info->dialogNo, kPaperSourceCombo)) {
    uiGetDmIdData(info, combo);
    uiTabSetDspPos(info->dialog, combo, 0);
  }
  uiGetDmIdData(info, buttonRow);
  const DDMID changed = kOutputHandlersPaperSource;
  uiAddChangedId(info, &changed, 1);
  return TRUE;
}

int uiOutPprSource(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  // The constraints are refreshed before the common handler redisplays the list, so it works with
  // the current ones.
  if (message == UIMSG_REDISPLAY) uiLbCbConstUpDate(info, row);
  return uiComboBox(info, message, wParam, lParam, row, param);
}

int uiOutManualTray(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  return OfferThenOpen(info, message, wParam, lParam, row, param, kManualTraySource, kManualTrayMessage);
}

int uiOutPreferenceOfPapertype(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                               const void* param) {
  return OfferThenOpen(info, message, wParam, lParam, row, param, kPaperTypeSource, kPaperTypeMessage);
}

// The row passed in is ignored. The device's dialog kind selects a row from the table in param,
// and that row's own parameter goes to the button.
int uiOutCoverSheet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*,
                    const void* param) {
  const auto* variants = static_cast<const UiIdTbl*>(param);
  if (info == nullptr || variants == nullptr) return 0;
  const LONG kind = uiCom_GetCoverInsertDlgKind(uiGetUiData(info->dialog));
  if (kind >= variants->count) return 0;
  const UiControlTbl& variant = variants->rows[kind];
  return uiButton(info, message, wParam, lParam, &variant, variant.param);
}

int uiOutMixStaple(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (message == UIMSG_REDISPLAY && info != nullptr && row != nullptr) {
    // A changed staple item alone decides, and punching is looked at only when stapling did not
    // change. If staple changes to 3 while punch changes to 5, the dialog therefore stays closed.
    const bool opens = uiSearchChangedId(info, kOutputHandlersStaple)
                           ? ChangedTo(info, kOutputHandlersStaple, {kMixedStapleValues[0], kMixedStapleValues[1]})
                           : ChangedTo(info, kOutputHandlersPunch, {kMixedPunchValue});
    if (opens) {
      HWND button = GetDlgItem(info->dialog, row->controlId);
      // Posted rather than sent, so the click is handled after the current redisplay message has
      // run its course.
      PostMessageW(info->dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(row->controlId, BN_CLICKED)), reinterpret_cast<LPARAM>(button));
    }
  }
  return uiButton(info, message, wParam, lParam, row, param);
}
