/*
 * Takes a property page or child dialog through set-up, activation, leaving, Apply and cancel. The
 * uiMsg_ functions check the message and hand the context and rows of DspPrpInfo to a worker.
 * Set-up has to come first, because it fills those rows and stores the window table through which
 * the workers reach the sheet's UiData. The endCopy flag lets the sheet-wide part of Apply or
 * cancel run once while further pages get the same notification; activation clears it. Apply also
 * frees the page's item data and sets a rebuild mark, which the next activation consumes.
 */
#include "framework/lifecycle.h"

#include "winnt4.0/addon/zpk_attr_list.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_merge.h"
#include "core/paper/paper_match.h"
#include "core/usersettings/user_key.h"
#include "core/util/resource_service.h"
#include "core/util/user_locale.h"
#include "framework/control_common.h"
#include "framework/drv_ui_doc.h"
#include "framework/labels.h"
#include "framework/redisplay.h"
#include "framework/tooltips.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "platform/win/registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT kLifecycleCaptionString = 265;
constexpr int kLifecycleCaptionChars = 128;
constexpr int kLifecycleTextChars = 512;
constexpr DDMID kPaperItem = 8;
constexpr DDMID kHiddenMarkSwitch = 0x53B;
constexpr DDMID kModelNameItem = 259;
constexpr DDMID kTrueTypeDirection = 292;
constexpr WCHAR kFavoritesKey[] = u"Favorite";
constexpr WCHAR kFavoritesSelection[] = u"SelPosition";
// The kill-active code that marks a re-activation after a refused kill-active.
constexpr WPARAM kReactivation = static_cast<WPARAM>(static_cast<LONG_PTR>(PSN_KILLACTIVE));

// Results of an Apply that keeps the page.
constexpr INT_PTR kApplyHiddenMarkRefused = 2;
constexpr INT_PTR kApplyNotConverted = 3;

UINT NotifyCode(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  return header == nullptr ? 0 : static_cast<UINT>(header->code);
}

void TellUser(HWND owner, UINT textId) {
  const HINSTANCE module = resource_get_hInstance();
  WCHAR caption[kLifecycleCaptionChars + 1] = {};
  WCHAR text[kLifecycleTextChars] = {};
  LoadStringW(module, kLifecycleCaptionString, caption, kLifecycleCaptionChars + 1);
  LoadStringW(module, textId, text, kLifecycleTextChars);
  MessageBoxW(owner, text, caption, MB_OK | MB_ICONWARNING);
}

// The window's table and its sheet's UiData, or null.
UiData* LifecycleSheetOf(HWND dialog, UiLParamTbl** table) {
  *table = uiTabGetUiLParamTblPtr(dialog);
  return *table == nullptr ? nullptr : (*table)->uiData;
}

UiControlInfo* ControlInfo(HWND dialog, LONG dialogNo) {
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  if (table == nullptr || table->uiData == nullptr) return nullptr;
  return uiDrvUiDoc_GetControlInfo(table->uiData->drvUiDoc, dialogNo);
}

void ClearRebuild(HWND dialog, LONG dialogNo) {
  if (UiControlInfo* info = ControlInfo(dialog, dialogNo); info != nullptr) info->rebuild = 0;
}

// Returns a reference because callers also assign through it. Window kinds other than UI_WND_ROOT
// share the child slot.
HWND& ToolTipOf(UiData* data, SHORT windowKind) {
  return windowKind == UI_WND_ROOT ? data->toolTipRoot : data->toolTipChild;
}

// The window title of a child dialog from an item's DDD title, on one line.
void TitleChildDialog(HWND dialog, UiData* data) {
  const DDMID item = data->childTitleItem;
  if (item == 0) return;
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (data->ddd != nullptr && cdddGetSelectItemInfo(data->ddd, item, &method, &count, &name, &status) &&
      name != nullptr) {
    std::u16string title(name);
    // Line breaks are removed, not replaced by a space: "Paper\nSize" becomes "PaperSize".
    std::erase(title, u'\n');
    SetWindowTextW(dialog, title.c_str());
    GlobalFree(name);
  }
  // The title item serves one dialog. It is cleared even when no name was found, so the next child
  // dialog does not inherit it.
  data->childTitleItem = 0;
}

// The common root of the three WM_INITDIALOG slots.
INT_PTR InitDialogWith(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UiLParamTbl* table, LONG dialogNo,
                       DspPrpInfo* prp) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  const INT_PTR result =
      uiInitDialog(dialog, message, wParam, lParam, table, dialogNo, prp->info, &rows, &count, prp->windowKind);
  prp->rows = rows;
  prp->rowCount = count;
  // uiInitDialog has just built the item data, so a mark left by an earlier Apply must not make
  // the first activation build it again.
  ClearRebuild(dialog, dialogNo);
  return result;
}

// For a property page the lParam of WM_INITDIALOG points to its PROPSHEETPAGEW, whose own lParam
// carries the table. A plain child dialog gets the table directly, so uiMsg_InitDialogChildDlg
// does not come through here.
UiLParamTbl* TableOfPage(LPARAM lParam) {
  const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
  return page == nullptr ? nullptr : reinterpret_cast<UiLParamTbl*>(page->lParam);
}

bool DeleteFavoriteSelection(UiData* data) {
  HKEY key = nullptr;
  if (!OpenCurrentUser(data->printer, data->ddd, kFavoritesKey, &key)) return false;
  // The result is ignored: a value that does not exist is already in the wanted state.
  RegDeleteValueW(key, kFavoritesSelection);
  RegCloseKey(key);
  return true;
}

// The hidden-mark add-on's answer for the settings: 1 valid, 4 refused, anything else: no answer.
int ValidateHiddenMark(HWND owner, LPCWSTR printer, LPCWSTR model, UiSettingData* current) {
  // The add-on's handle is taken first and the attribute list is built from it, so they are
  // released in reverse order. The list is deleted only when it was created, while the handle is
  // released whether or not the check ran.
  WORD langId = 0;
  qvLib_GetLANGID(&langId);
  ZpkHandleBlock* block = nullptr;
  int result = zpk_ctrl_GetHandle(printer, model, 0, langId, &block);
  if (result != kZpkOk) return result;
  ZpkDrvAttrList* list = nullptr;
  result = zpk_ctrl_CreateDrvAttrList(block, current->devmode, current->printerData, &list);
  if (result == kZpkOk) {
    const ZpkSettings settings{current->hiddenMarkLength, current->hiddenMark, 0, nullptr};
    result = zpk_ctrl_ValidateSetting(owner, block, list, &settings);
    zpk_ctrl_DeleteDrvAttrList(list);
  }
  zpk_ctrl_ReleaseHandle(block);
  return result;
}

// current's hidden-mark block := a copy of source's (none when that has none or memory runs out).
void CopyHiddenMark(UiSettingData* current, const UiSettingData* source) {
  // The old block is freed and the length set to 0 before anything can return, so pointer and
  // length agree on every path. If the allocation fails, the settings hold null and 0.
  if (current->hiddenMark != nullptr) GlobalFree(current->hiddenMark);
  current->hiddenMark = nullptr;
  current->hiddenMarkLength = 0;
  if (source->hiddenMark == nullptr || source->hiddenMarkLength == 0) return;
  current->hiddenMark = static_cast<BYTE*>(GlobalAlloc(GPTR, source->hiddenMarkLength));
  if (current->hiddenMark == nullptr) return;
  std::copy_n(source->hiddenMark, source->hiddenMarkLength, current->hiddenMark);
  current->hiddenMarkLength = source->hiddenMarkLength;
}

}  // namespace

INT_PTR uiMsg_InitDialogRoot(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  if (message != WM_INITDIALOG || dialog == nullptr || prp == nullptr) return 1;
  UiLParamTbl* table = TableOfPage(lParam);
  // The first root page set up on this table records its parent window as the owner; later pages
  // leave it. The two child slots do not set it.
  if (table != nullptr && table->owner == nullptr) table->owner = GetParent(dialog);
  return InitDialogWith(dialog, message, wParam, lParam, table, dialogNo, prp);
}

INT_PTR uiMsg_InitDialogChildTab(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                 DspPrpInfo* prp) {
  if (message != WM_INITDIALOG || dialog == nullptr || prp == nullptr) return 1;
  return InitDialogWith(dialog, message, wParam, lParam, TableOfPage(lParam), dialogNo, prp);
}

INT_PTR uiMsg_InitDialogChildDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                 DspPrpInfo* prp) {
  if (message != WM_INITDIALOG || dialog == nullptr || prp == nullptr) return 1;
  InitDialogWith(dialog, message, wParam, lParam, reinterpret_cast<UiLParamTbl*>(lParam), dialogNo, prp);
  // This dialog does not wait for a property sheet to activate it, so a PSN_SETACTIVE header is
  // built here and uiSetActive is called at once. That has to follow the set-up, which fills
  // prp->rows and prp->rowCount. The set-up's own result is dropped.
  NMHDR activate{dialog, 0, static_cast<UINT>(PSN_SETACTIVE)};
  return uiSetActive(prp->info, dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate), prp->rows, prp->rowCount);
}

INT_PTR uiMsg_SetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (message != WM_NOTIFY || NotifyCode(lParam) != static_cast<UINT>(PSN_SETACTIVE) || prp == nullptr) return 1;
  return uiSetActive(prp->info, dialog, message, wParam, lParam, prp->rows, prp->rowCount);
}

INT_PTR uiMsg_KillActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (message != WM_NOTIFY || NotifyCode(lParam) != static_cast<UINT>(PSN_KILLACTIVE) || prp == nullptr) return 1;
  const INT_PTR result = uiKillActive(prp->info, dialog, message, wParam, lParam, prp->rows, prp->rowCount);
  // Windows reads DWLP_MSGRESULT only when the dialog procedure returns nonzero. If it returns
  // this result, 0 lets the page go, and 1 makes the property sheet see 1 and stay on the page.
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
  return result;
}

INT_PTR uiMsg_Apply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (message != WM_NOTIFY || NotifyCode(lParam) != static_cast<UINT>(PSN_APPLY) || prp == nullptr) return 1;
  const INT_PTR result =
      uiApply(prp->info, dialog, message, wParam, lParam, prp->rows, prp->rowCount, prp->windowKind);
  // Works as for kill-active: if the dialog procedure returns a nonzero result, such as
  // kApplyHiddenMarkRefused (2), the property sheet reads 1, which is PSNRET_INVALID, and keeps
  // the sheet open.
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
  return result;
}

INT_PTR uiMsg_Reset(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG, DspPrpInfo* prp) {
  if (message != WM_NOTIFY || NotifyCode(lParam) != static_cast<UINT>(PSN_RESET) || prp == nullptr) return 1;
  uiReset(prp->info, dialog, message, wParam, lParam, prp->rows, prp->rowCount, prp->windowKind);
  return 1;
}

INT_PTR uiInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UiLParamTbl* table, LONG dialogNo,
                     MsgInfo* info, const UiControlTbl** rows, WORD* count, SHORT windowKind) {
  if (table == nullptr || info == nullptr || rows == nullptr || count == nullptr) return 0;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(table));
  UiData* data = table->uiData;
  if (data == nullptr) return 0;
  TitleChildDialog(dialog, data);
  *rows = nullptr;
  *count = 0;
  // The rows are looked up by dialog number. If none are found, count stays 0 and set-up ends with
  // 0 further down, after the tooltip window has been made.
  uiDrvUiDoc_GetControlTblPtrAndNum(data->drvUiDoc, dialogNo, rows, count);
  uiInitMsgInfo(info, dialog, table->owner, dialogNo, message, windowKind);
  local_CheckAllConst(dialog, table);
  // The tooltip window of the window kind, made by the first page of that kind.
  if (HWND& toolTip = ToolTipOf(data, windowKind); toolTip == nullptr) {
    toolTip = uiTltp_InitToolTip(dialog, UI_TOOLTIP_MAXWIDTH, resource_get_hInstance());
  }
  if (*count == 0 || !uiTabMakeAllDataTbl(dialog, info, table, *rows, *count)) return 0;
  return uiAllControl(info, message, wParam, lParam, *rows, *count, 0);
}

INT_PTR uiSetActive(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                    WORD count) {
  UiLParamTbl* table = nullptr;
  UiData* data = LifecycleSheetOf(dialog, &table);
  if (info == nullptr || info->ddd == nullptr || dialog == nullptr || resource_get_hInstance() == nullptr ||
      data == nullptr || info->devmode == nullptr || info->dialogNo == UI_DLGNO_NONE) {
    return 0;
  }
  data->shownDialogNo = info->dialogNo;
  // A real activation starts in the default unit. The repeat after a refused kill-active carries
  // kReactivation and keeps the unit the user was working in.
  if (wParam != kReactivation) data->displayUnit = data->defaultUnit;
  data->skipNullCheck = FALSE;
  UiControlInfo* controls = ControlInfo(dialog, info->dialogNo);
  const bool rebuild = controls != nullptr && controls->rebuild != 0;
  // The mark is cleared before the rebuild is tried, so it counts for one activation even if the
  // rebuild fails.
  if (controls != nullptr) controls->rebuild = 0;
  if (rebuild && !uiTabMakeAllDataTbl(dialog, info, table, rows, count)) return 0;
  // Opens a new round: the next Apply or cancel runs its sheet-wide part again.
  data->endCopy = FALSE;
  if (rebuild) {
    // The devmode's paper comes back from the application as a form index.
    DWORD type = 0, size = 0;
    ULONG_PTR form = 0;
    WORD paper = 0;
    if (ddm_GetValue(kPaperItem, info->devmode, info->printerData, &type, &size, &form) == DdmOk &&
        form_GetPaperIDByFormID(data->ddd, data->printer, static_cast<WORD>(form), &paper) == 1) {
      // The form index is replaced by the paper ID in the same item, with the type and size just
      // read. When the form has no matching paper, the item keeps its value.
      const DWORD value = paper;
      ddm_SetValue(kPaperItem, info->devmode, info->printerData, type, size, &value);
    }
  }
  // The order matters: the items' values are read first, and the position step runs both before
  // and after the constraint update. The first step that fails ends the activation before the
  // controls get the message and the labels are set.
  if (!uiGetAllDmIdData(info, rows, count) || !uiTabDspTblPosChange(info, rows, count) ||
      !uiGetAllConstraintsUpdate(info, rows, count, UI_CNST_PASS_ACTIVATE, nullptr) ||
      !uiTabDspTblPosChange(info, rows, count)) {
    return 0;
  }
  uiAllControl(info, message, wParam, lParam, rows, count, 0);
  // Labels come after the controls because uiFuncNameSet copies the shown and enabled state of a
  // control to its label in several cases.
  uiFuncNameSet(info, rows, count, FALSE);
  // Dimming comes last; run earlier, it would be overridden by the states that the handlers and
  // the label step give.
  if (!data->permission) local_SetActive_NoPermissionDimout(dialog, rows, count, controls);
  return 0;
}

INT_PTR uiKillActive(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                     WORD count) {
  if (info == nullptr || info->dialogNo == UI_DLGNO_NONE) return 0;
  const int result = uiAllControl(info, message, wParam, lParam, rows, count, 0);
  // A result of 1 means a handler refused, so the page stays. It is activated again to refresh it,
  // with kReactivation as the marker, and the refusal still goes back to the caller.
  if (result == 1) {
    NMHDR activate{dialog, 0, static_cast<UINT>(PSN_SETACTIVE)};
    uiSetActive(info, dialog, WM_NOTIFY, kReactivation, reinterpret_cast<LPARAM>(&activate), rows, count);
  }
  return result;
}

INT_PTR uiApply(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                WORD count, SHORT windowKind) {
  UiLParamTbl* table = nullptr;
  UiData* data = LifecycleSheetOf(dialog, &table);
  if (info == nullptr || data == nullptr) return 0;
  if (windowKind != UI_WND_ROOT) data->toolTipChild = nullptr;  // the child's tooltip goes with it
  // The first page to get here does the sheet-wide work, and later pages of the same round skip to
  // their own controls. Both kApply refusals return with endCopy still clear and the item data
  // still in place, so another Apply runs all the steps again.
  if (!data->endCopy) {
    if (windowKind == UI_WND_ROOT) {
      DWORD type = 0, size = 0;
      ULONG_PTR hiddenMark = 0;
      if (ddm_GetValue(kHiddenMarkSwitch, table->current.devmode, table->current.printerData, &type, &size,
                       &hiddenMark) != DdmOk) {
        return 0;
      }
      if (hiddenMark != 0 && !local_IsApplyZpkSetting(dialog, data, &table->current, &table->cancel)) {
        return kApplyHiddenMarkRefused;
      }
      DeleteFavoriteSelection(data);
      // Works directly on the sheet's current devmode, after the hidden-mark check, so a refused
      // mark leaves the devmode unconverted.
      if (!uiParentApply(dialog, data, table->current.devmode, table->current.printerData)) {
        TellUser(dialog, UI_MSG_APPLY_CONVERSION_FAILED);
        return kApplyNotConverted;
      }
      // Remembered for uiReset, which reports to the host again when the sheet is cancelled after
      // an Apply.
      data->applied = TRUE;
      uiApplyMsgSend(dialog, info, data);
      const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
      // PSHNOTIFY's lParam is 0 for the Apply button and nonzero for OK. After Apply the sheet
      // stays open, so its setting data is renewed; after OK that is not needed.
      if (notify != nullptr && notify->lParam == 0 && !uiLParamRenewalSettingData(table)) return 0;
    } else if (info->owner != nullptr) {
      // A child dialog does not apply the settings itself. It tells the property sheet that the
      // owner page has changed, which enables the sheet's Apply button.
      SendMessageW(GetParent(info->owner), PSM_CHANGED, reinterpret_cast<WPARAM>(info->owner), 0);
    }
    data->endCopy = TRUE;
  }
  if (info->dialogNo == UI_DLGNO_NONE) return 0;
  // The handlers get PSN_APPLY whatever code the header came with or the calls above left in it.
  if (auto* header = reinterpret_cast<NMHDR*>(lParam); header != nullptr) header->code = static_cast<UINT>(PSN_APPLY);
  const int result = uiAllControl(info, message, wParam, lParam, rows, count, 0);
  // The item data goes only after the handlers have had the message. The mark set next makes the
  // following activation build it again; without it the page would go on without its data.
  uiTabFreeAllDataTbl(info, rows, count);
  if (UiControlInfo* controls = ControlInfo(dialog, info->dialogNo); controls != nullptr) controls->rebuild = 1;
  return result;
}

INT_PTR uiReset(MsgInfo* info, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* rows,
                WORD count, SHORT windowKind) {
  UiLParamTbl* table = nullptr;
  UiData* data = LifecycleSheetOf(dialog, &table);
  if (info == nullptr || data == nullptr) return 0;
  // Forgets the handle, so the next page of this kind to be set up makes a new tooltip window.
  ToolTipOf(data, windowKind) = nullptr;
  if (!data->endCopy) {
    uiLParamCancelSettingData(table, FALSE);
    data->endCopy = TRUE;
    // An earlier Apply has already put settings into effect, so the host gets result 1 again
    // although the sheet is being cancelled.
    if (windowKind == UI_WND_ROOT && data->applied) uiApplyMsgSend(dialog, info, data);
  }
  if (info->dialogNo == UI_DLGNO_NONE) return 0;
  // The controls are called twice, first with UIMSG_CANCEL and then with the PSN_RESET
  // notification. Their item data must last through both, so it is freed afterwards.
  uiAllControl(info, UIMSG_CANCEL, 0, 0, rows, count, 0);
  if (auto* header = reinterpret_cast<NMHDR*>(lParam); header != nullptr) header->code = static_cast<UINT>(PSN_RESET);
  uiAllControl(info, message, wParam, lParam, rows, count, 0);
  uiTabFreeAllDataTbl(info, rows, count);
  return 1;
}

BOOL uiApplyMsgSend(HWND, MsgInfo*, UiData* data) {
  // Without a host callback there is nobody to tell, which counts as success.
  if (data == nullptr || data->pfnComPropSheet == nullptr) return 1;
  const LPARAM firstPage = data->pageHandles != nullptr ? reinterpret_cast<LPARAM>(data->pageHandles[0]) : 0;
  // Result 1 is CPSUI_OK in the common property sheet interface. It is set for the first page
  // handle, or for 0 when there is no handle array.
  data->pfnComPropSheet(data->hComPropSheet, CPSFUNC_SET_RESULT, firstPage, 1);
  return 1;
}

BOOL uiParentApply(HWND, UiData* data, void* devmode, void* printerData) {
  if (data == nullptr || data->ddd == nullptr) return 1;
  // The conversions run left to right and stop at the first failure. Steps already done are not
  // undone here, and the caller tells the user and keeps the page.
  return cdmConvertPaperSize_NT(data->ddd, data->printer, static_cast<KVTDEVMODE*>(devmode), printerData) &&
         cdmConvertTTOptionAndFontType(devmode, printerData, kTrueTypeDirection) &&
         cdmAdjustObjectSet(devmode, printerData) && cdmInputBinToDefaultSource(devmode, printerData) &&
         cdmIcmModeToIcmMethod(devmode, printerData) && cdmColorCapabilityTodmColor(devmode, printerData) &&
         cdmApplicationZoomToDmScale(devmode, printerData) && cdmEnableDmPaperWidthLength(devmode);
}

BOOL local_IsApplyZpkSetting(HWND dialog, UiData* data, UiSettingData* current, const UiSettingData* cancel) {
  DWORD type = 0, size = 0;
  ULONG_PTR model = 0;
  // The start value -1 is neither valid nor refused, so a missing printer name or model name takes
  // the same path as a check that could not run.
  int result = -1;
  if (data->printerName != nullptr &&
      ddm_GetValue(kModelNameItem, current->devmode, current->printerData, &type, &size, &model) == DdmOk &&
      model != 0) {
    // The model item's value is a pointer to its text, carried in a ULONG_PTR, hence the cast
    // after the test for 0.
    result = ValidateHiddenMark(dialog, data->printerName, reinterpret_cast<LPCWSTR>(model), current);
  }
  if (result == kZpkOk) return TRUE;
  // FALSE makes uiApply return kApplyHiddenMarkRefused before anything is converted.
  if (result == kZpkConflict) return FALSE;
  // The check cannot run: the settings go off, the user is told, and the Apply goes on.
  if (ddm_GetValue(kHiddenMarkSwitch, current->devmode, current->printerData, &type, &size, &model) == DdmOk) {
    // The read just above serves to get the item's type and size for this write; the value it
    // returned is not used.
    const DWORD off = 0;
    ddm_SetValue(kHiddenMarkSwitch, current->devmode, current->printerData, type, size, &off);
  }
  // The hidden-mark block becomes a copy of the one in the cancel settings, replacing what was set
  // since.
  CopyHiddenMark(current, cancel);
  TellUser(dialog, UI_MSG_HIDDEN_MARK_UNCHECKED);
  return TRUE;
}

void local_SetActive_NoPermissionDimout(HWND dialog, const UiControlTbl* rows, WORD count, const UiControlInfo* info) {
  const auto dim = [dialog](const UiControlTbl& row) {
    if (row.controlId == UI_ID_NONE) return;
    const HWND control = GetDlgItem(dialog, row.controlId);
    // Rows with a subId are not dimmed here: those with the admin bit are enabled again, the
    // others keep the state they have. The rest of the lambda deals with rows without a subId.
    if (row.subId != nullptr) {
      if ((*row.subId & UI_SUBID_ADMIN) != 0 && control != nullptr) EnableWindow(control, TRUE);
      return;
    }
    // A control that is already disabled is left alone, so its shown or hidden state does not
    // change either.
    if (control == nullptr || !IsWindowEnabled(control)) return;
    SHORT action = kActionNone;
    // The item's constraint action is asked for so that dimming does not bring back a control it
    // hides; without an action the control is shown dimmed.
    const bool hidden = uiGetNowFuncConst(dialog, &row, &action, nullptr) && action == kActionHidden;
    EnableWindow(control, FALSE);
    ShowWindow(control, hidden ? SW_HIDE : SW_SHOW);
  };
  // The common buttons get the same treatment as the page's own rows.
  for (WORD i = 0; i < UiIdTblComButtonCount; ++i) dim(UiIdTblComButton[i]);
  for (WORD i = 0; rows != nullptr && i < count; ++i) dim(rows[i]);
  // The extra list holds bare control IDs and ends with UI_ID_NONE. These have no row to ask for a
  // constraint action, so an enabled one is dimmed and shown.
  for (const LONG* id = info == nullptr ? nullptr : info->dimOut; id != nullptr && *id != UI_ID_NONE; ++id) {
    const HWND control = GetDlgItem(dialog, *id);
    if (control == nullptr || !IsWindowEnabled(control)) continue;
    EnableWindow(control, FALSE);
    ShowWindow(control, SW_SHOW);
  }
}
