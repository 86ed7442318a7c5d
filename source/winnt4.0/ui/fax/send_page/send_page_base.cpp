// The send page as a whole: its set-up, the default entry record, the check when the page is left,
// the confidential-codes warning and the buttons that open child dialogs or restore defaults.
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/nondev/nondev_store.h"
#include "core/upgrade/devmode_upgrade.h"
#include "core/util/resource_service.h"
#include "core/util/spooler_query.h"
#include "fax/helpers/fax_edit_helpers.h"
#include "fax/recipients/fax_entry_items.h"
#include "fax/send_page/recipient_list_box.h"
#include "fax/send_page/send_page.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/drv_ui_doc.h"
#include "framework/nondev_ui.h"
#include "framework/page_proc.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "framework/ui_message.h"
#include "platform/spool/spooler.h"
#include "platform/user/activation.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <new>
#include <vector>

namespace {

constexpr UINT kSendText = 5075;
constexpr UINT kCancelText = 5076;
constexpr LONG kMsgPending = 5005;
constexpr LONG kMsgEmptyList = 5015;
constexpr LONG kMsgSendNumberLimit = 5195;
// The question a refused pending recipient asks, by admission code 1 to 3.
constexpr LONG kPendingRefusals[] = {5034, 5036, 5014};
constexpr DDMID kItemDocumentFile = 0x176;
constexpr DDMID kItemDocPropInFile = 0x1B7;
// The warning is put together as 4631, then those of 4633 to 4635 that apply, then 4632.
constexpr UINT kCodesFirst = 4631, kCodesBox = 4633, kCodesFCode = 4634, kCodesPassword = 4635, kCodesLast = 4632;

bool OnSendSheet(const MsgInfo* info) {
  const UiData* data = uiGetUiData(info->dialog);
  return data != nullptr && (data->sheetMode & UI_SHEETMODE_FAXSEND) != 0;
}

void FocusSendNumber(MsgInfo* info) { SetFocus(GetDlgItem(info->dialog, kSendNumber)); }

// The entry fields of an application's document start from the printer's own settings: its
// default devmode brought up to date (the driver's defaults when the printer keeps none) with the
// non-device data of the document-property file that devmode names, else of the printer, else the
// defaults. Null when any of it fails.
FaxAddressData* ApplicationDefault(MsgInfo* info, UiData* data) {
  auto* printer = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(data->printer, 2));
  if (printer == nullptr) return nullptr;
  std::vector<BYTE> devmode(kDevmodeLongSize, 0);
  const bool upgraded =
      printer->pDevMode != nullptr
          ? UpgradeDefaultDevmode(reinterpret_cast<const BYTE*>(printer->pDevMode), devmode.data(),
                                  printer->pPrinterName, data->ddd) != kDmFailed
          : cdm_SetDefaultDevmode(data->ddd, devmode.data(), nullptr, printer->pPrinterName) != FALSE;
  // pDevMode and pPrinterName point into this block, so it can be freed only after the upgrade or
  // the default set-up has used them.
  GlobalFree(printer);
  if (!upgraded) return nullptr;
  // This points into the devmode buffer, so what the loads below bring in is part of the settings
  // that uiCopyDevmodeToFaxData reads afterwards.
  NONDEVDAT* nonDev = &reinterpret_cast<KVTDEVMODE_LONG*>(devmode.data())->nonDev;
  const auto* file = reinterpret_cast<LPCWSTR>(ctl_GetDDMValue(devmode.data(), info->printerData, kItemDocumentFile, DdmTypeWStr));
  const auto keptInFile = static_cast<LONG>(ctl_GetDDMValue(devmode.data(), info->printerData, kItemDocPropInFile, DdmTypeByte));
  // The sources are tried from left to right and the first that loads ends the search. The file is
  // skipped when the devmode names none.
  const bool loaded =
      (file != nullptr && file[0] != u'\0' &&
       uiNonDev_LoadNonDevDat(data->printer, data->ddd, file, kNonDevLoadFile, nullptr, nonDev, nullptr, nullptr)) ||
      uiNonDev_LoadNonDevDat(data->printer, data->ddd, nullptr, uiNonDev_PrinterLoadMode(keptInFile), nullptr, nonDev,
                             nullptr, nullptr) ||
      nonDev_SetDefaultData(data->printer, nonDev);
  auto* initial = loaded ? new (std::nothrow) FaxAddressData{} : nullptr;
  if (initial != nullptr && !uiCopyDevmodeToFaxData(devmode.data(), info->printerData, initial)) {
    delete initial;
    initial = nullptr;
  }
  return initial;
}

void SetUp(MsgInfo* info) {
  HWND dialog = info->dialog;
  UiData* data = uiGetUiData(dialog);
  if (data == nullptr) return;
  SendDlgItemMessageW(dialog, kSendCompany, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(WordBreakProc));
  // Without the recipient list or the font the set-up stops here. No default record is made then,
  // and uiSendPageDefault answers with an empty one.
  if (!uiData_InitFaxAdrListInfo(data) || !uiAdrListBoxSetFixedFont(dialog, kSendCompany)) return;
  uiMultiEditSetRect(dialog, kSendCompany);
  if ((data->sheetMode & UI_SHEETMODE_FAXSEND) != 0) {
    HWND frame = GetParent(dialog);
    // OK and Cancel belong to the property sheet, the parent of this page, so they get their send
    // texts there.
    SetDlgItemTextW(frame, IDOK, uiFaxString(kSendText).c_str());
    SetDlgItemTextW(frame, IDCANCEL, uiFaxString(kCancelText).c_str());
    SetActiveWindow(frame);
  }
  // The record of an earlier set-up is freed before its pointer is overwritten; deleting null does
  // nothing.
  uiDeleteDefaultFaxData(static_cast<FaxAddressData*>(data->faxSendDefault));
  data->faxSendDefault = uiCreateDefaultFaxData(info);
}

void PutDefaultBack(MsgInfo* info) {
  // A copy of the default is passed on, so the record in the window's data stays as it was for the
  // next use.
  const FaxAddressData initial = uiSendPageDefault(info->dialog);
  uiSetDefaultAddress(info, &initial, nullptr, FALSE);
}

// The leaving check with a recipient still typed in: 0 lets the page go, 1 keeps it.
int LeaveWithPending(MsgInfo* info, UiFaxAdrInfo* list) {
  FaxAddressData record{};
  // Entry fields that cannot be read keep the page, since leaving would lose what was typed.
  if (!uiCopyDevmodeToFaxData(info->devmode, info->printerData, &record)) return 1;
  const int admission = uiCheckAdrInfo(list->recipients, record, uiFaxAdmissionFacts(info, &record));
  if (admission == kFaxAdmitted) {
    if (uiFaxMessage(info, kMsgPending, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
      FocusSendNumber(info);
      return 1;
    }
    // The order matters: the record joins the list, the count item follows the new size, and then
    // the entry fields are cleared. Without the last step the number would still count as pending
    // at the next leaving check.
    uiAdrListBoxAdd(info, kSendList, list, record);
    uiFaxSetDestinationCount(info, list->recipients.size());
    PutDefaultBack(info);
    uiRefreshListState(info);
    // The recipient stays in the list even when the codes warning keeps the page open.
    return OnSendSheet(info) && local_uiFaxSendDlgCheck(info) != 1 ? 1 : 0;
  }
  // The number limit has just an OK button and keeps the page, as the comma expression ends in
  // false. Other codes pick their question by position: code 2 reads index 1, message 5036. A new
  // admission code needs an entry in the table or a branch of its own.
  const bool discard = admission == kFaxNumberLimit
                           ? (uiFaxMessage(info, kMsgSendNumberLimit, MB_OK | MB_ICONWARNING), false)
                           : uiFaxMessage(info, kPendingRefusals[admission - 1], MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
  if (!discard) {
    FocusSendNumber(info);
    return 1;
  }
  PutDefaultBack(info);
  return 0;
}

int Leave(MsgInfo* info) {
  UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  UiData* data = uiGetUiData(info->dialog);
  if (list == nullptr || data == nullptr) return 0;
  // Each row gets the check first, and one of them may refuse, as the address-book combo does for
  // a path with characters that are not allowed. This also runs when a child dialog is about to
  // open.
  if (!uiFaxAllRowsAccept(info)) return 1;
  // Written before the skip test, so that the count is right on that way out too.
  uiFaxSetDestinationCount(info, list->recipients.size());
  if (data->faxSendSkip) {
    // The flag is good for one leaving check; left set, it would let a later one pass unchecked.
    data->faxSendSkip = FALSE;
    return 0;
  }
  // A typed number takes over the rest of the check: LeaveWithPending asks about it and runs the
  // codes check itself.
  if (!uiFaxReadText(info, kItemNumber).empty()) return LeaveWithPending(info, list);
  if (OnSendSheet(info)) {
    // An empty list is refused on the send sheet alone; elsewhere the page may be left without
    // recipients.
    if (list->recipients.empty()) {
      uiFaxMessage(info, kMsgEmptyList, MB_OK | MB_ICONWARNING);
      return 1;
    }
    if (local_uiFaxSendDlgCheck(info) != 1) {
      FocusSendNumber(info);
      return 1;
    }
  }
  if (uiCheckAdrInfoNoramlNum(list->recipients, uiFaxAdmissionFacts(info, nullptr)) == kFaxNumberLimit) {
    uiFaxMessage(info, kMsgSendNumberLimit, MB_OK | MB_ICONWARNING);
    FocusSendNumber(info);
    return 1;
  }
  return 0;
}

// The buttons that open child dialogs let the next leaving check pass.
void SetSkip(const MsgInfo* info) {
  if (UiData* data = uiGetUiData(info->dialog); data != nullptr) data->faxSendSkip = TRUE;
}

// The row's generic button handler with a row and parameter of the caller's choice.
int GenericButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  return uiButton(info, message, wParam, lParam, row, param);
}

}  // namespace

// The sheet mode picks the source: an application's sheet takes the printer's own settings, other
// sheets the settings being edited. The caller owns the result and frees it with
// uiDeleteDefaultFaxData; null means that memory or the settings were not available.
FaxAddressData* uiCreateDefaultFaxData(MsgInfo* info) {
  UiData* data = uiGetUiData(info->dialog);
  if (data == nullptr) return nullptr;
  if ((data->sheetMode & UI_SHEETMODE_APPLICATION) != 0) return ApplicationDefault(info, data);
  auto* initial = new (std::nothrow) FaxAddressData{};
  if (initial != nullptr && !uiCopyDevmodeToFaxData(info->devmode, info->printerData, initial)) {
    delete initial;
    initial = nullptr;
  }
  return initial;
}

void uiDeleteDefaultFaxData(FaxAddressData* record) { delete record; }

// Returns a copy, which stays valid when faxSendDefault is replaced or freed. Without a stored
// record the answer is an empty one.
FaxAddressData uiSendPageDefault(HWND window) {
  const UiData* data = uiGetUiData(window);
  const auto* initial = data == nullptr ? nullptr : static_cast<const FaxAddressData*>(data->faxSendDefault);
  return initial != nullptr ? *initial : FaxAddressData{};
}

// Answers 1 to go on and 2 to stay. Callers compare with 1, so a missing list, missing strings and
// a message box that fails all keep the page.
int local_uiFaxSendDlgCheck(MsgInfo* info) {
  const UiFaxAdrInfo* list = uiFaxAdr_GetAFaxInfo(info->dialog);
  if (list == nullptr) return 2;
  LONG cover = 0, one = 0;
  uiFaxReadItem(info, kItemCoverSheet, &cover);
  uiFaxReadItem(info, kItemOneAddressee, &one);
  // With cover 1 and one 0 there is nothing to ask, nor with fewer than two recipients. With cover
  // 0, or with one 1, the records are searched for codes.
  if ((cover != 0 && one != 1) || list->recipients.size() <= 1) return 1;
  int bits = 0;
  for (const FaxAddressData& record : list->recipients) {
    // The bits collect over the whole list, so a part is named once however many recipients use
    // it. One record with commSetting 1 and another with a pCode give 5, and the text is 4631,
    // 4633, 4635, 4632.
    if (record.commSetting == 1) bits |= 1;
    if (record.fCode[0] != u'\0') bits |= 2;
    if (record.pCode[0] != u'\0') bits |= 4;
  }
  if (bits == 0) return 1;
  std::u16string text = uiFaxString(kCodesFirst);
  if ((bits & 1) != 0) text += uiFaxString(kCodesBox);
  if ((bits & 2) != 0) text += uiFaxString(kCodesFCode);
  if ((bits & 4) != 0) text += uiFaxString(kCodesPassword);
  const std::u16string last = uiFaxString(kCodesLast);
  if (text.empty() || last.empty()) return 2;
  text += last;
  return uiFaxMessageText(info, text.c_str(), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK ? 1 : 2;
}

int uiBaseFunc(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    SetUp(info);
    return 0;
  }
  if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_KILLACTIVE)) return Leave(info);
  return 0;
}

int uiOpenComSet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // Set before the button handler runs, because the child dialog opens inside that call.
  if (message == WM_COMMAND) SetSkip(info);
  const auto* variants = static_cast<const UiIdTbl*>(param);
  WORD kind = 0;
  uiCom_GetFaxControlerKind(info->dialog, &kind);
  // The kind is 0 or 1 and indexes the variant rows; a table too short for it opens nothing.
  if (variants == nullptr || kind >= variants->count) return 0;
  // The variant stands in for the control's own row and brings its own parameter, so the same
  // button opens a different dialog for each controller kind.
  const UiControlTbl& variant = variants->rows[kind];
  return GenericButton(info, message, wParam, lParam, &variant, variant.param);
}

int uiOpenFaxCoverSheet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  if (message == WM_COMMAND) SetSkip(info);
  return GenericButton(info, message, wParam, lParam, row, param);
}

int uiOpenAddressFile(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr) return 0;
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return GenericButton(info, message, wParam, lParam, row, param);
  SetSkip(info);
  const int result = GenericButton(info, message, wParam, lParam, row, param);
  // The box is rebuilt after the dialog whatever its result, so that its lines match the list
  // again.
  uiAdrListBoxInit(info, kSendList, uiFaxAdr_GetAFaxInfo(info->dialog));
  uiRefreshListState(info);
  return result;
}

int uiBaseDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // List and box are emptied before the generic handler runs. With no line left to select,
    // uiSetButtonAttrib then disables Delete and Edit.
    uiAdrListBoxAllDelete(info, kSendList, uiFaxAdr_GetAFaxInfo(info->dialog));
    SetDlgItemTextW(info->dialog, kSendListSettings, u"");
    EnableWindow(GetDlgItem(info->dialog, kSendAddAddress), FALSE);
    uiSetButtonAttrib(info);
  }
  return GenericButton(info, message, wParam, lParam, row, param);
}

INT_PTR CALLBACK uiDlgBasis(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The framework runs first, so the page's handlers still find the default record during
  // WM_DESTROY. The pointer is cleared after the delete, and a later uiSendPageDefault gets an
  // empty record instead of freed memory.
  const INT_PTR result = uiFrameworkPageProc<0, UI_WND_ROOT>(dialog, message, wParam, lParam);
  if (message == WM_DESTROY) {
    if (UiData* data = uiGetUiData(dialog); data != nullptr) {
      uiDeleteDefaultFaxData(static_cast<FaxAddressData*>(data->faxSendDefault));
      data->faxSendDefault = nullptr;
    }
  }
  return result;
}
