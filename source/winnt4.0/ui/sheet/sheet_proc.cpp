#include "sheet/sheet_proc.h"

#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "exports/doc_properties.h"
#include "platform/win/win32.h"
#include "sheet/sheet_header.h"

namespace {

constexpr LRESULT kSheetOk = 1;

void FreeSetting(UiSettingData& setting) {
  if (setting.devmode != nullptr) GlobalFree(setting.devmode);
  if (setting.printerData != nullptr) GlobalFree(setting.printerData);
  if (setting.hiddenMark != nullptr) GlobalFree(setting.hiddenMark);
  setting = UiSettingData{};
}

// The sheet's title: string 5098 of the resource module and the printer's name, in the sheet's UiData.
LONG AnswerInfoHeader(int kind, UiData* ui, PROPSHEETUI_INFO_HEADER* header, LPCWSTR printerName) {
  if (ui == nullptr || header == nullptr) return -1;
  WCHAR prefix[kSheetTitleChars + 1] = {};
  resource_LoadString(kSheetTitleString, prefix, static_cast<INT>(kSheetTitleChars + 1));
  ui_BuildSheetTitle(prefix, printerName, ui->title);
  ui_FillInfoHeader(kind, resource_get_hInstance(), ui->title, header);
  return 1;
}

}  // namespace

void destroyUiLParam(UiLParamTbl* table) {
  if (table == nullptr) return;
  if (UiData* ui = table->uiData; ui != nullptr) {
    if (ui->ddd != nullptr) cddd_Close(ui->ddd);
    if (ui->printerName != nullptr) GlobalFree(ui->printerName);
    delete ui;
  }
  FreeSetting(table->current);
  FreeSetting(table->cancel);
  if (table->renewal != nullptr) {
    FreeSetting(*table->renewal);
    delete table->renewal;
  }
  delete table;
}

UINT CALLBACK DocPropSheetPageProc(HWND /*window*/, UINT /*message*/, void* /*page*/) { return 1; }

LONG CommonPropSheetProc(int kind, PROPSHEETUI_INFO* info, LPARAM lParam, LPCWSTR printerName) {
  auto* table = reinterpret_cast<UiLParamTbl*>(info->UserData);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      // The pages come from the UI framework's page tables; without them no sheet can be made, and
      // the library then shows none.
      return -1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return table == nullptr ? -1
                              : AnswerInfoHeader(kind, table->uiData,
                                                 reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam), printerName);
    case PROPSHEETUI_REASON_DESTROY:
      if (table == nullptr) return -1;
      destroyUiLParam(table);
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
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info->lParamInit);
  if (!ui_IsDocumentHeader(header)) return -1;
  const LONG result = CommonPropSheetProc(kind, info, lParam, header->pszPrinterName);
  if (result != 0 || info->Reason != PROPSHEETUI_REASON_SET_RESULT) return result;
  auto* table = reinterpret_cast<UiLParamTbl*>(info->UserData);
  const auto* setResult = reinterpret_cast<const SETRESULT_INFO*>(lParam);
  if (table == nullptr || setResult == nullptr) return -1;
  if (setResult->Result == kSheetOk && (header->fMode & (DM_UPDATE | DM_COPY)) != 0 && store(table, header) != 1) {
    return -1;
  }
  info->Result = static_cast<ULONG_PTR>(setResult->Result);
  return 1;
}
