/*
 * Answers the reasons that the property-sheet library sends to a sheet function, from creation to
 * teardown. Init leaves the sheet's table in info->UserData, later reasons read it from there, and
 * destroy frees it and clears the field. CommonPropSheetProc answers set-result with a bare 0,
 * which ui_DocumentKindSheet takes as its turn to run the store callback and fill info->Result.
 * Called without info, ui_DocumentKindSheet works on the document header alone and needs no table.
 */
#include "sheet/sheet_proc.h"

#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "sheet/doc_properties.h"
#include "platform/win/win32.h"
#include "core/constraint/const_imageable_area.h"
#include "framework/drv_ui_doc.h"
#include "framework/layout_tooltip_hooks.h"
#include "framework/tooltips.h"
#include "framework/tab_list.h"
#include "sheet/sheet_header.h"
#include "sheet/sheet_init.h"
#if !KVT_FAX_UI
#include "favourites/fav_work_area.h"
#endif

namespace {

constexpr LRESULT kSheetOk = 1;

// The sheet's title, kept in the sheet's UiData: the printer's name, after string 5098 of the resource
// module in the fax variant.
LONG AnswerInfoHeader(int kind, UiData* ui, PROPSHEETUI_INFO_HEADER* header, LPCWSTR printerName) {
  if (ui == nullptr || header == nullptr) return -1;
  // Zeroed so that the printer variant, which loads no string here, builds the title with an empty
  // prefix.
  WCHAR prefix[kSheetTitleChars + 1] = {};
#if KVT_FAX_UI
  resource_LoadString(kSheetTitleString, prefix, static_cast<INT>(kSheetTitleChars + 1));
#endif
  ui_BuildSheetTitle(prefix, printerName, ui->title);
  ui_FillInfoHeader(kind, resource_get_hInstance(), ui->title, header);
  return 1;
}

}  // namespace

// The order matters: closing the favourites still reads the table's devmode, and the blocks are
// reached through ui, so ui is deleted after them and the table last. The caller's own pointer is
// not cleared.
void destroyUiLParam(UiLParamTbl* table) {
  if (table == nullptr) return;
  if (UiData* ui = table->uiData; ui != nullptr) {
#if !KVT_FAX_UI
    // The favourites go first: an applied sheet keeps its settings as favourite 2.
    uiUedCloseUserSel(ui, table->current.devmode);
#endif
    if (ui->ddd != nullptr) cddd_Close(ui->ddd);
    for (void* block : {static_cast<void*>(ui->printerName), static_cast<void*>(ui->pageHandles),
                        static_cast<void*>(ui->printerInfo30), static_cast<void*>(ui->portName),
                        static_cast<void*>(ui->stampKeptName), static_cast<void*>(ui->logFonts)}) {
      if (block != nullptr) GlobalFree(block);
    }
    uiComAllConstCheckDestroy(&ui->conflictTexts);
    uiData_FreeRootTabTitle(ui);
    delete ui;
  }
  uiLParamDeleteLParamTbl(&table);
}

UINT CALLBACK DocPropSheetPageProc(HWND /*window*/, UINT /*message*/, PROPSHEETPAGEW* /*page*/) { return 1; }

LONG CommonPropSheetProc(int kind, PROPSHEETUI_INFO* info, LPARAM lParam, LPCWSTR printerName) {
  auto* table = reinterpret_cast<UiLParamTbl*>(info->UserData);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      return ui_InitSheet(kind, info);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return table == nullptr ? -1
                              : AnswerInfoHeader(kind, table->uiData,
                                                 reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam), printerName);
    case PROPSHEETUI_REASON_DESTROY:
      if (table == nullptr) return -1;
      if (table->uiData != nullptr) {
        // These parts are reached through uiData, which destroyUiLParam deletes, so they have to
        // go first.
        uiData_DestroyDrvUiDoc(table->uiData->drvUiDoc);
        table->uiData->drvUiDoc = nullptr;
        uiFreeToolTip(table->uiData);
        uiBitmapLayoutTTDelete(table->uiData);
      }
      destroyUiLParam(table);
      // A repeated destroy then finds a null table and answers -1 instead of freeing twice.
      info->UserData = 0;
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT:
      return 0;
    default:
      return -1;
  }
}

LONG ui_DocumentKindSheet(int kind, PROPSHEETUI_INFO* info, LPARAM lParam, SheetStore store) {
  if (info == nullptr) {
    auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(lParam);
    return ui_IsDocumentHeader(header) ? SimpleDocumentProperties(header) : -1;
  }
  // With info, lParam changes its meaning with the reason, so the document header is taken from
  // lParamInit.
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info->lParamInit);
  if (!ui_IsDocumentHeader(header)) return -1;
  const LONG result = CommonPropSheetProc(kind, info, lParam, header->pszPrinterName);
  if (result != 0 || info->Reason != PROPSHEETUI_REASON_SET_RESULT) return result;
  auto* table = reinterpret_cast<UiLParamTbl*>(info->UserData);
  const auto* setResult = reinterpret_cast<const SETRESULT_INFO*>(lParam);
  if (table == nullptr || setResult == nullptr) return -1;
  // With DM_COPY, Result 1 calls the store and Result 0 (cancel) skips it; both are then passed on
  // in info->Result. A failed store leaves info->Result untouched.
  if (setResult->Result == kSheetOk && (header->fMode & (DM_UPDATE | DM_COPY)) != 0 && store(table, header) != 1) {
    return -1;
  }
  info->Result = static_cast<ULONG_PTR>(setResult->Result);
  return 1;
}
