/*
 * Opens a child dialog or property sheet from a button on a page, and ends such a dialog through
 * OK or Cancel. uiButtonMakeScreen drives the opening: it gives the child its own settings table,
 * deactivates the page, runs the window modally, copies the settings back and reactivates the
 * page. uiButtonOK and uiButtonCancel pass property sheet notifications to the dialog's own rows,
 * so a plain dialog goes through the same handlers as a sheet page.
 */
#include "framework/button_child.h"

#include "core/constraint/const_check_devmode.h"
#include "core/constraint/const_confirm.h"
#include "core/constraint/const_data.h"
#include "core/constraint/const_engine.h"
#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/lifecycle.h"
#include "framework/msg_slots.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/ui_accessors.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

#include <string>
#include <vector>

namespace {


constexpr int kChildCaptionChars = 128;

bool RowsOf(const MsgInfo* info, const UiControlTbl** rows, WORD* count) {
  *rows = nullptr;
  *count = 0;
  return uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, rows, count) != FALSE;
}

// Calls the handler directly instead of sending a message, so the structures on the stack need to
// live only for the call. A code other than set-active, kill-active or apply ends in uiReset; a
// further code needs its own branch.
INT_PTR Notify(MsgInfo* info, UINT code, const UiControlTbl* rows, WORD count) {
  NMHDR header{info->dialog, 0, code};
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    return uiSetActive(info, info->dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), rows, count);
  }
  if (code == static_cast<UINT>(PSN_KILLACTIVE)) {
    return uiKillActive(info, info->dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), rows, count);
  }
  PSHNOTIFY notify{header, 0};
  const auto lParam = reinterpret_cast<LPARAM>(&notify);
  return code == static_cast<UINT>(PSN_APPLY)
             ? uiApply(info, info->dialog, WM_NOTIFY, 0, lParam, rows, count, info->windowKind)
             : uiReset(info, info->dialog, WM_NOTIFY, 0, lParam, rows, count, info->windowKind);
}

// The constraint check of the item a dialog button names before opening: kConstStopped when the
// user stopped it, kConstFailure when it could not run (the settings as they were), else what was
// asked and stored.
WORD CheckBeforeOpening(MsgInfo* info, UiData* data, UiSettingData* current, DDMID item) {
  // Starts zeroed because it is released at the end even when a null record keeps its allocation
  // from being reached.
  UiSettingData before{};
  ConstData* record = const_AllocConstData();
  WORD outcome = kConstFailure;
  // The copy in before is complete before the constraint calls start. If a step of this condition
  // fails, outcome keeps kConstFailure and current is not written back.
  if (record != nullptr && uiSetDat_AllocSettingData(&before) && uiSetDat_MemcpySettingData(&before, current) &&
      const_UpdateConstDataX(kPassNormal, data, data->ddd, info->devmode, info->printerData, nullptr, item, 0,
                             nullptr, record, nullptr, FALSE) == kConstOk) {
    WORD* written = nullptr;
    outcome = const_CheckCnst_CnfmMsg_SetDev(info->dialog, data, FALSE, data->ddd, info->devmode, info->printerData,
                                             item, 0, nullptr, &written, record);
    if (written != nullptr) GlobalFree(written);
    if (outcome != kConstStopped && outcome != kConstFailure &&
        !const_UpdateOutputBin(data->ddd, info->devmode, info->printerData)) {
      // Turning the outcome into a failure here also triggers the restore below, which takes back
      // what the check had stored.
      outcome = kConstFailure;
    }
    // Nothing of a check that failed after storing stays.
    if (outcome == kConstFailure) uiSetDat_MemcpySettingData(current, &before);
  }
  if (record != nullptr) const_FreeConstData(record);
  uiSetDat_FreeSettingData(&before);
  return outcome;
}

// The page's current copy := the child's; its renewal copy := the child's renewal copy, made when
// the page has none yet.
bool HandBack(UiLParamTbl* page, const UiLParamTbl* child) {
  bool done = uiSetDat_MemcpySettingData(&page->current, &child->current) != FALSE;
  if (uiSetDat_IsExistSettingData(&child->renewal)) {
    if (!uiSetDat_IsExistSettingData(&page->renewal) && !uiSetDat_AllocSettingData(&page->renewal)) return false;
    // done is tested after the copy, so the renewal settings are still copied when copying the
    // current ones failed, and that failure is still reported.
    done = uiSetDat_MemcpySettingData(&page->renewal, &child->renewal) != FALSE && done;
  }
  return done;
}

// The child sheet's caption: the caption item's name, else the caption string; empty for neither.
std::u16string SheetCaption(const UiData* data, const UiButtonMakeSheet& record) {
  // A caption item takes precedence: when its name cannot be read the caption stays empty and the
  // string id is not tried.
  if (record.captionItem != 0) {
    WORD method = 0, status = 0;
    LONG count = 0;
    LPWSTR name = nullptr;
    if (data->ddd == nullptr ||
        !cdddGetSelectItemInfo(data->ddd, record.captionItem, &method, &count, &name, &status) || name == nullptr) {
      return {};
    }
    std::u16string caption(name);
    GlobalFree(name);
    if (caption.size() > kChildCaptionChars) caption.resize(kChildCaptionChars);
    return caption;
  }
  if (record.captionStringId == UI_ID_NONE) return {};
  WCHAR text[kChildCaptionChars + 1] = {};
  // The size passed includes the terminating null, so at most 128 characters are loaded, the same
  // limit as for an item's name.
  if (LoadStringW(resource_get_hInstance(), static_cast<UINT>(record.captionStringId), text, kChildCaptionChars + 1) <= 0) {
    return {};
  }
  return text;
}

}  // namespace

BOOL uiButtonOK(MsgInfo* info) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (info == nullptr || !RowsOf(info, &rows, &count)) return FALSE;
  if (uiAllControl(info, UIMSG_OKCHECK, 0, 0, rows, count, 0) != 0) {
    // A refused input: the dialog shows what is stored and stays open.
    info->updated = FALSE;
    // Redisplay is given changedIds, so it has to run before uiSetChangedID is called with null.
    uiUpdateDisplay(info, info->changedIds);
    uiSetChangedID(info, nullptr);
    return FALSE;
  }
  // A control that refuses to be left keeps the dialog; kill-active has shown it again.
  if (Notify(info, static_cast<UINT>(PSN_KILLACTIVE), rows, count) != 0) return FALSE;
  // The result of apply is not looked at; from here on the dialog closes with 1.
  Notify(info, static_cast<UINT>(PSN_APPLY), rows, count);
  EndDialog(info->dialog, 1);
  return TRUE;
}

BOOL uiButtonCancel(MsgInfo* info) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (info == nullptr || !RowsOf(info, &rows, &count)) return FALSE;
  uiAllControl(info, UIMSG_CANCEL, 0, 0, rows, count, 0);
  // Unlike in uiButtonOK the answer is ignored, so a control that refuses to be left cannot block
  // Cancel.
  Notify(info, static_cast<UINT>(PSN_KILLACTIVE), rows, count);
  Notify(info, static_cast<UINT>(PSN_RESET), rows, count);
  EndDialog(info->dialog, 2);
  return TRUE;
}

// Runs until the dialog ends, so child must stay allocated for the whole call. Returns the
// EndDialog value, 1 from uiButtonOK or 2 from uiButtonCancel, and -1 for an unusable record or a
// dialog that could not be created.
INT_PTR uiButtonMakeDialog(HWND dialog, MsgInfo*, const UiControlTbl*, const UiButtonMakeDisp* record,
                           UiLParamTbl* child) {
  if (record == nullptr || record->dialog == nullptr || record->dialog->templateId == 0 ||
      record->dialog->procedure == nullptr) {
    return -1;
  }
  return DialogBoxParamW(resource_get_hInstance(), MAKEINTRESOURCEW(record->dialog->templateId), dialog,
                         record->dialog->procedure, reinterpret_cast<LPARAM>(child));
}

// Checks everything before a sheet is built: a single page without template or procedure, or an
// empty caption, refuses the whole sheet.
bool uiButtonSheetCanOpen(const UiData* data, const UiButtonMakeSheet& record) {
  if (data == nullptr || record.pages == nullptr || record.pageCount == 0) return false;
  for (DWORD i = 0; i < record.pageCount; ++i) {
    if (record.pages[i].templateId == 0 || record.pages[i].procedure == nullptr) return false;
  }
  return !SheetCaption(data, record).empty();
}

// True only when the rows name at least one model item and the model describes none of them.
// Missing data or rows, or rows holding nothing but the interface's own items, give false.
bool uiButtonWindowHasNoSetting(HWND dialog, LONG dialogNo) {
  const UiData* data = uiGetUiData(dialog);
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (data == nullptr || !uiGetControlTblPtrAndNum(dialog, dialogNo, &rows, &count)) return false;
  bool namesSettings = false;
  for (WORD r = 0; r < count; ++r) {
    if (rows[r].controlId == UI_ID_NONE) continue;  // the values a page reads for its pictures
    for (DWORD d = 0; d < rows[r].dspCount; ++d) {
      const DDMID id = rows[r].dsp[d].ddmId;
      if (id >= UI_OWN_ITEMS_START) continue;
      namesSettings = true;
      if (uiModelDescribesItem(data->ddd, id)) return false;
    }
  }
  return namesSettings;
}

INT_PTR uiButtonMakeTabSheet(HWND dialog, MsgInfo* info, const UiControlTbl*, const UiButtonMakeSheet* record,
                             UiLParamTbl* child) {
  const UiData* data = info == nullptr ? nullptr : uiGetUiData(dialog);
  if (record == nullptr || !uiButtonSheetCanOpen(data, *record)) return -1;
  const std::u16string caption = SheetCaption(data, *record);
  std::vector<PROPSHEETPAGEW> pages(record->pageCount);
  // Stays 0, the first page, when no template matches firstTemplateId.
  UINT start = 0;
  for (DWORD i = 0; i < record->pageCount; ++i) {
    const UiDialogBox& box = record->pages[i];
    PROPSHEETPAGEW& page = pages[i];
    page.dwSize = sizeof(PROPSHEETPAGEW);
    page.dwFlags = PSP_HASHELP;
    page.hInstance = resource_get_hInstance();
    page.pszTemplate = MAKEINTRESOURCEW(box.templateId);
    page.pfnDlgProc = box.procedure;
    // The pages share one child table. A page procedure receives a pointer to its PROPSHEETPAGEW
    // in WM_INITDIALOG and finds child in that structure's lParam, whereas a plain dialog gets
    // child itself.
    page.lParam = reinterpret_cast<LPARAM>(child);
    if (static_cast<LONG>(box.templateId) == record->firstTemplateId) start = static_cast<UINT>(i);
  }
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  // PSH_PROPSHEETPAGE makes ppsp an array of structures instead of page handles. Without
  // PSH_MODELESS the call returns only after the sheet closes, so caption and pages outlive their
  // use.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = dialog;
  header.hInstance = resource_get_hInstance();
  header.pszCaption = caption.c_str();
  header.nPages = record->pageCount;
  header.nStartPage = start;
  header.ppsp = pages.data();
  const INT_PTR result = PropertySheetW(&header);
  if (result < 0) return -1;
  // Maps the sheet's result to the dialog codes: 0, nothing saved, becomes 2 as for Cancel, and a
  // positive value becomes 1 as for OK.
  return result == 0 ? 2 : 1;
}

// Returns 1 when the request was dealt with, which includes a stopped check, a page that refuses
// to be left and a cancelled child; 0 means failure.
int uiButtonMakeScreen(HWND dialog, MsgInfo* info, const UiControlTbl* row, const UiButtonParam* param) {
  if (info == nullptr || param == nullptr || param->record == nullptr) return 0;
  UiLParamTbl* page = uiTabGetUiLParamTblPtr(dialog);
  UiData* data = page == nullptr ? nullptr : page->uiData;
  if (data == nullptr) return 0;
  const bool isDialog = param->kind == UI_BTN_DIALOG;
  // Both pointers come from the same untyped record, so only the one that matches isDialog may be
  // dereferenced.
  const auto* dialogRecord = static_cast<const UiButtonMakeDisp*>(param->record);
  const auto* sheetRecord = static_cast<const UiButtonMakeSheet*>(param->record);
  if (isDialog && dialogRecord->check == 1) {
    const WORD outcome = CheckBeforeOpening(info, data, &page->current, dialogRecord->checkItem);
    if (outcome == kConstStopped) return 1;
    if (outcome == kConstFailure) return 0;
  }
  const UiDialogBox* first = isDialog ? dialogRecord->dialog : sheetRecord->pageCount > 0 ? sheetRecord->pages : nullptr;
  if (first == nullptr || first->templateId == 0) return 0;
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!RowsOf(info, &rows, &count)) return 0;
  // Made after the check, so a stopped or failed check has no table to release. From here on each
  // way out must delete it.
  UiLParamTbl* child = uiLParamMakeLParamTbl(dialog, data, &page->current, nullptr);
  if (child == nullptr) return 0;
  if (first->titleItem != 0) uiData_SetChildDlgTitleDdmId(data, first->titleItem);
  // The page stays active when a control refuses, so only the title item and the child table are
  // undone and no set-active follows.
  if (Notify(info, static_cast<UINT>(PSN_KILLACTIVE), rows, count) == 1) {
    uiData_SetChildDlgTitleDdmId(data, 0);
    uiLParamDeleteLParamTbl(&child);
    return 1;
  }
  const INT_PTR opened = isDialog ? uiButtonMakeDialog(dialog, info, row, dialogRecord, child)
                                  : uiButtonMakeTabSheet(dialog, info, row, sheetRecord, child);
  data->endCopy = FALSE;
  uiData_SetChildDlgTitleDdmId(data, 0);
  // Runs however the child closed, even after Cancel or a failed opening, so what the child's
  // table holds at that moment becomes the page's settings. It must come before the table is
  // deleted.
  const bool handedBack = HandBack(page, child);
  uiLParamDeleteLParamTbl(&child);
  // Pairs with the kill-active above and follows the hand-back, so the page is activated with the
  // new settings already in place.
  Notify(info, static_cast<UINT>(PSN_SETACTIVE), rows, count);
  return opened != -1 && handedBack ? 1 : 0;
}

BOOL uiButtonHelp(MsgInfo* info) {
  if (info == nullptr) return FALSE;
  uiHelp(info->dialog, WM_NOTIFY, 0, 0, info->dialogNo);
  return TRUE;
}

BOOL uiFocusOnCancel(HWND dialog) {
  HWND focus = GetFocus();
  // The null test matters: GetDlgItem returns null for a control the dialog lacks, and a null
  // focus would then count as a match.
  return focus != nullptr && (focus == GetDlgItem(dialog, 1091) || focus == GetDlgItem(dialog, IDCANCEL));
}

BOOL uiFocusLeavesDialog(HWND dialog) {
  HWND focus = GetFocus();
  // Also true when the dialog window itself has the focus, because IsChild does not count a window
  // as its own child, and when GetFocus finds no focus in this thread.
  return focus == nullptr || !IsChild(dialog, focus) || uiFocusOnCancel(dialog);
}
