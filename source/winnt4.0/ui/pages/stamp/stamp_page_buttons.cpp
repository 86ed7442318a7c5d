// The stamp list and the buttons of the stamp page: new, edit, delete, header print and the
// hidden-mark add-on.
#include "winnt4.0/addon/zpk_attr_list.h"
#include "winnt4.0/addon/zpk_ctrl.h"
#include "core/devmode/ddm_access.h"
#include "core/stamps/stamp_store.h"
#include "core/util/spooler_query.h"
#include "core/util/user_locale.h"
#include "framework/control_common.h"
#include "framework/setting_data.h"
#include "framework/lparam_table.h"
#include "framework/ui_message.h"
#include "pages/stamp/stamp_page.h"
#include "pages/stamp/stamp_record.h"
#include "platform/spool/spooler.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

namespace {

constexpr LONG kStampPageButtonsCaption = 265;
constexpr LONG kEditButton = 1359, kStampList = 1361;
// The model name is handed to the add-on together with the printer name. kHiddenMarkOn is the
// devmode switch that local_zpk_OpenUI updates after its dialog, while the mark block itself lives
// in the window's settings.
constexpr DDMID kStampPageButtonsName = 0x0129, kStampPageButtonsModelName = 0x0103, kHiddenMarkOn = 0x053B;
constexpr DWORD kStampPageButtonsModelNameChars = 63;

bool StampPageButtonsIsCommand(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// The flag has to be up before uiCallCommonHandler runs, because that call opens the dialog box.
// It is kept in the sheet's shared UiData, so code outside this page sees it too.
void SetSkipEmptyCheck(MsgInfo* info) {
  if (UiData* ui = uiGetUiData(info->dialog); ui != nullptr) ui->skipNullCheck = TRUE;
}

HANDLE PrinterOf(MsgInfo* info) {
  const UiData* ui = uiGetUiData(info->dialog);
  return ui != nullptr ? ui->printer : nullptr;
}

// The add-on's settings dialog over the window's hidden-mark block. The returned block is taken only
// when it is no larger than the settings can hold.
void local_zpk_OpenUI(MsgInfo* info, LPCWSTR printer, LPCWSTR model) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(info->dialog);
  if (table == nullptr) return;
  WORD langId = 0;
  qvLib_GetLANGID(&langId);
  ZpkHandleBlock* block = nullptr;
  // From here on the function owns a handle, so every later failure must fall through to the
  // release at the end instead of returning early.
  if (zpk_ctrl_GetHandle(printer, model, 0, langId, &block) != kZpkOk || block == nullptr) return;
  ZpkDrvAttrList* list = nullptr;
  // The add-on gets the devmode values as an attribute list. The list is deleted as soon as
  // registration has been tried, whether or not that worked, and a failed step skips the dialog.
  bool handed = zpk_ctrl_CreateDrvAttrList(block, info->devmode, info->printerData, &list) == kZpkOk;
  if (handed) {
    handed = zpk_ctrl_RegisterDrvAttrList(block, list) == kZpkOk;
    zpk_ctrl_DeleteDrvAttrList(list);
  }
  if (handed) {
    UiSettingData& current = table->current;
    // This block borrows the window's own pointer and copies nothing, so hiddenMark must stay
    // allocated until zpk_ctrl_OpenUI has returned.
    const ZpkSettingsBlock shown{current.hiddenMarkLength, current.hiddenMark};
    ZpkSettingsBlock updated{0, nullptr};
    DWORD changed = 0;
    const int answer = zpk_ctrl_OpenUI(info->dialog, block, &shown, &updated, &changed);
    // A null pointer or a length of 0 also counts as no result. A length of exactly
    // kMostZpkSettingsBytes is still accepted.
    const bool fits = updated.data != nullptr && updated.length > 0 &&
                      updated.length <= static_cast<DWORD>(kMostZpkSettingsBytes);
    if (answer == kZpkUiChanged && fits) {
      // Ownership moves here: the old block is freed only once its replacement is known to fit,
      // and clearing updated.data keeps the final GlobalFree from releasing the block the settings
      // now hold.
      if (current.hiddenMark != nullptr) GlobalFree(current.hiddenMark);
      current.hiddenMark = updated.data;
      current.hiddenMarkLength = updated.length;
      updated.data = nullptr;
      // Only the low byte decides the switch, and only the value 1 turns it on: 0x0101 gives 1,
      // while 0x0100 and 0x0002 give 0.
      const DWORD on = (changed & 0xFF) == 1 ? 1 : 0;
      DWORD type = 0, size = 0;
      ULONG_PTR value = 0;
      // The read supplies the type and size the write needs. If it fails, the switch keeps its
      // value although the new block has already been stored.
      if (ddm_GetValue(kHiddenMarkOn, info->devmode, info->printerData, &type, &size, &value) == DdmOk) {
        ddm_SetValue(kHiddenMarkOn, info->devmode, info->printerData, type, size, &on);
      }
    }
    // Reached with a pointer only when the returned block was not adopted, either because the
    // answer was not kZpkUiChanged or because the length was out of range.
    if (updated.data != nullptr) GlobalFree(updated.data);
  }
  zpk_ctrl_ReleaseHandle(block);
}

}  // namespace

// A double click stands for a click on the edit button. Other messages go to the common handler
// first, and when that leaves info->updated set, the newly chosen stamp is copied from the store
// into the devmode.
int uiStamplist(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
    HWND edit = GetDlgItem(info->dialog, kEditButton);
    if (edit != nullptr && IsWindowEnabled(edit) && IsWindowVisible(edit)) {
      // Posted instead of sent, so the list box finishes its own notification before the editor
      // opens. A disabled or hidden edit button makes the double click do nothing.
      PostMessageW(info->dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(kEditButton, BN_CLICKED)), reinterpret_cast<LPARAM>(edit));
    }
    return 0;
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (info->updated && (message == WM_COMMAND || message == WM_VKEYTOITEM)) {
    const std::u16string name = uiStampReadText(kStampPageButtonsName, info->devmode, info->printerData, kStampNameChars);
    // An empty name means that no stamp is chosen, and the NONE mode then writes the default stamp
    // with empty name and text. Any other name is looked up among the user's stored stamps.
    uiStampEntryToDevmode(name.c_str(), info->dialog, name.empty() ? UI_STAMP_ENTRY_NONE : UI_STAMP_ENTRY_STORED,
                          info->ddd, info->devmode, info->printerData);
    // The ids must be added before the next call, which passes info->changedIds on for the
    // redisplay.
    uiAddStampChangedId(info);
    uiSetUpDateMsgInfo(info, TRUE, info->changedIds, row);
  }
  return result;
}

// On a click the common handler opens the box described by the row's parameter. Afterwards the
// name list is made again whatever the result was, since the editor may have changed the stored
// stamps.
int uiStampNewEditButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr) return 0;
  if (!StampPageButtonsIsCommand(message, wParam)) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  SetSkipEmptyCheck(info);
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // The pointer is cleared along with the memory because UiData outlives this click, and a stale
  // pointer would be freed again by the next one.
  if (UiData* ui = uiGetUiData(info->dialog); ui != nullptr && ui->stampKeptName != nullptr) {
    GlobalFree(ui->stampKeptName);
    ui->stampKeptName = nullptr;
  }
  uiStampNameTblUpDate(info->dialog, info, row->controlId);
  return result;
}

// Runs in a fixed order: check, confirm, delete, reset the devmode, refresh the list. Each early
// return comes before the devmode is touched, so a refused or cancelled delete leaves the settings
// as they were.
int uiStampDelete(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr) return 0;
  if (!StampPageButtonsIsCommand(message, wParam)) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HANDLE printer = PrinterOf(info);
  const std::u16string name = uiStampReadText(kStampPageButtonsName, info->devmode, info->printerData, kStampNameChars);
  // Tested before the question, so the user is not asked to confirm a deletion that the store
  // would refuse.
  if (qvStamp_EliminationCheck(printer, name.c_str(), info->ddd) != kStampOk) return 0;
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, 0, 484, name.c_str())) return 0;
  const int answer = uiMsgWindow(info->dialog, kStampPageButtonsCaption, nullptr, MB_ICONWARNING | MB_OKCANCEL, UI_MSG_NO_STRING, text);
  // The text is freed before the answer is examined, which covers both OK and Cancel.
  GlobalFree(text);
  if (answer != IDOK) return 0;
  if (qvStamp_Elimination(printer, name.c_str(), info->ddd) != kStampOk) return 0;
  // The devmode still carries the deleted stamp's name at this point. Writing the default stamp
  // with empty texts keeps it from naming a stamp the store no longer has.
  uiStampEntryToDevmode(nullptr, info->dialog, UI_STAMP_ENTRY_NONE, info->ddd, info->devmode, info->printerData);
  uiAddStampChangedId(info);
  uiStampNameTblUpDate(info->dialog, info, row->controlId);
  SetFocus(GetDlgItem(info->dialog, kStampList));
  return 0;
}

int uiStpDsp_HeaderBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param) {
  if (info == nullptr) return 0;
  if (StampPageButtonsIsCommand(message, wParam)) SetSkipEmptyCheck(info);
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// The add-on's dialog runs first and the common handler follows in every case, even when the
// printer or model name could not be read.
int uiStpDsp_VeltraceBasicBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param) {
  if (info == nullptr) return 0;
  if (StampPageButtonsIsCommand(message, wParam)) {
    auto* printer = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(PrinterOf(info), 2));
    const std::u16string model = uiStampReadText(kStampPageButtonsModelName, info->devmode, info->printerData, kStampPageButtonsModelNameChars);
    if (printer != nullptr && printer->pPrinterName != nullptr && !model.empty()) {
      // pPrinterName points into the buffer MyGetPrinter returned, so the buffer may be released
      // only after this call.
      local_zpk_OpenUI(info, printer->pPrinterName, model.c_str());
    }
    ui_PropSheetDelete(printer);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}
