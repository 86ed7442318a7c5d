// The recipient list of the send page: the box, and the buttons that add, edit and delete.
#include "fax/recipients/fax_entry_items.h"
#include "fax/send_page/recipient_list_box.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "framework/dispatch.h"
#include "framework/drv_ui_doc.h"
#include "framework/simple_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

namespace {

constexpr LONG kSendPageListMsgListFull = 5001;
constexpr LONG kMsgNumberLimit = 5195;
constexpr LONG kMsgSameRecipient = 5000;
constexpr LONG kMsgCodesTooLong = 5002;
constexpr WCHAR kLineSeparator[] = u"\r\n";

// The button handlers share this test; they receive other messages of their rows too and must
// ignore them.
bool SendPageListClicked(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

void FocusNumber(MsgInfo* info) { SetFocus(GetDlgItem(info->dialog, kSendNumber)); }

}  // namespace

// Call this after any change of the list or its selection, since the settings text and the buttons
// both depend on them.
void uiRefreshListState(MsgInfo* info) {
  uiAdrListBoxSetComModeString(info, kSendList, kSendListSettings, kLineSeparator, uiFaxAdr_GetAFaxInfo(info->dialog));
  uiSetButtonAttrib(info);
}

// Fills the edits first and the items afterwards, so when the write fails the edits already show
// the record although the result is 0.
BOOL uiSetDefaultAddress(MsgInfo* info, const FaxAddressData* record, const UiControlTbl* row, BOOL mark) {
  if (info == nullptr || record == nullptr) return FALSE;
  SetDlgItemTextW(info->dialog, kSendNumber, record->number);
  SetDlgItemTextW(info->dialog, kSendName, record->name);
  SetDlgItemTextW(info->dialog, kSendCompany, record->company);
  if (!uiFaxDataToDevmode(info->devmode, info->printerData, record)) return FALSE;
  // Marking comes last, when the items hold the new values; a failed mark also gives FALSE.
  return mark ? (uiFaxMarkChanged(info, FaxChangeId, row) ? TRUE : FALSE) : TRUE;
}

int uiSendList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  if (list == nullptr) return 0;
  if (message == WM_DRAWITEM) return uiDispOwnerDrawListBox(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  // The box is filled when the page becomes active, from the list kept for the dialog, and the
  // settings text follows because it depends on the selection.
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    uiAdrListBoxInit(info, kSendList, list);
    uiRefreshListState(info);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) uiRefreshListState(info);
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
    // A double click is passed on as a click on the Edit button, so both ways use the same checks.
    // There is no row to give, and the edit handler hands the null on when it marks the items.
    return uiEditSendListButton(info, WM_COMMAND, static_cast<WPARAM>(MAKELONG(kSendEdit, BN_CLICKED)), 0, nullptr, nullptr);
  }
  return 0;
}

// Takes the entry into the list in a fixed order: the rows accept their texts, the items become a
// record, uiCheckAdrInfo judges it, and only then is it added and the entry reset.
int uiAddSendListButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SendPageListClicked(message, wParam)) return 0;
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  // This must come before uiDevmodeToFaxData, which reads the items and not the edits.
  if (list == nullptr || !uiFaxAllRowsAccept(info)) return 0;
  FaxAddressData record{};
  if (!uiDevmodeToFaxData(info, &record)) return 0;
  const int admission = uiCheckAdrInfo(list->recipients, record, uiFaxAdmissionFacts(info, &record));
  switch (admission) {
    case kFaxAdmitted: break;
    case kFaxListFull:
    case kFaxNumberLimit:
      uiFaxMessage(info, admission == kFaxListFull ? kSendPageListMsgListFull : kMsgNumberLimit, MB_OK | MB_ICONWARNING);
      FocusNumber(info);
      return 1;
    case kFaxSameRecipient:
      // The same recipient may be entered twice if the user says OK; otherwise the entry stays as
      // typed.
      if (uiFaxMessage(info, kMsgSameRecipient, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return 1;
      break;
    // Every verdict without a case of its own ends here with the message about the codes, so a new
    // verdict needs its own case.
    default:
      uiFaxMessage(info, kMsgCodesTooLong, MB_OK | MB_ICONWARNING);
      SetFocus(GetDlgItem(info->dialog, kSendAdd));
      return 1;
  }
  const BOOL added = uiAdrListBoxAdd(info, kSendList, list, record);
  // Fetched after the add and written over the entry, with the items marked changed so that the
  // page shows them.
  const FaxAddressData initial = uiSendPageDefault(info->dialog);
  uiSetDefaultAddress(info, &initial, row, TRUE);
  uiRefreshListState(info);
  FocusNumber(info);
  return added;
}

int uiDeleteSendListButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (info == nullptr || !SendPageListClicked(message, wParam)) return 0;
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  if (list == nullptr) return 0;
  uiAdrListBoxDelete(info, kSendList, list);
  uiRefreshListState(info);
  // With no recipient left, the next useful step is typing a number.
  if (list->recipients.empty()) FocusNumber(info);
  return 1;
}

// Moves the selected recipient back into the entry. It is no longer in the list afterwards and
// returns only through Add.
int uiEditSendListButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl* row, const void*) {
  if (info == nullptr || !SendPageListClicked(message, wParam)) return 0;
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  const int line = uiAdrListBoxSelected(info, kSendList);
  // The selection comes from the box and the record from the list, so the line is checked against
  // the list's size before it is used as an index.
  if (list == nullptr || line < 0 || static_cast<size_t>(line) >= list->recipients.size()) return 0;
  // A recipient whose texts do not fit the entry items stays in the list.
  if (!uiSetDefaultAddress(info, &list->recipients[line], row, TRUE)) return 0;
  // Must follow the call above, which reads the record in place; deleting first would leave it
  // pointing at another recipient or past the end.
  uiAdrListBoxDelete(info, kSendList, list);
  uiRefreshListState(info);
  return 1;
}
