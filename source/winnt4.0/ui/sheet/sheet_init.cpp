/*
 * Opens a sheet for the property-sheet library: ui_InitSheet checks the caller's header, has
 * FillUiLParam build the settings, completes the UiData and adds the pages. The library's callback
 * and the sheet mode go into UiData first, because the later steps work from it. One UiLParamTbl
 * is shared by the pages added here and is handed on through info->UserData. Once the table
 * exists, a failed step ends in destroyUiLParam and -1.
 */
#include "sheet/sheet_init.h"

#include "core/devmode/ddm_access.h"
#include "core/util/device_kind.h"
#include "core/util/resource_service.h"
#include "sheet/doc_properties.h"
#include "framework/drv_ui_doc.h"
#include "framework/ui_accessors.h"
#include "framework/ui_message.h"
#include "framework/tab_list.h"
#include "platform/spool/printer_interface.h"
#include "platform/win/memory.h"
#include "sheet/fill_ui_lparam.h"
#include "sheet/sheet_header.h"
#include "sheet/sheet_proc.h"

namespace {

constexpr LONG kModelCaptionString = 265;

constexpr DDMID kDdmSendPageHidden = 0x1439;  // 0: the fax send page goes with the document sheet
// The printer, caller's devmode and mode the sheet is opened for.
struct Opening {
  HANDLE printer = nullptr;
  const DEVMODEW* input = nullptr;
  DWORD fMode = 0;
  // Holds the word that carries the permission bit: Flags for a device header, fMode for a
  // document one. fMode stays 0 for the device sheet, so no document mode bit can act there.
  DWORD flagsOrMode = 0;
};

bool OpeningOf(int kind, const PROPSHEETUI_INFO* info, Opening* opening) {
  if (kind == UI_SHEET_DEVICE) {
    const auto* header = reinterpret_cast<const DEVICEPROPERTYHEADER*>(info->lParamInit);
    // lParamInit is only a number from the caller, so the size check must pass before other fields
    // are read.
    if (!ui_IsDeviceHeader(header)) return false;
    *opening = {header->hPrinter, nullptr, 0, header->Flags};
    return true;
  }
  const auto* header = reinterpret_cast<const DOCUMENTPROPERTYHEADER*>(info->lParamInit);
  if (!ui_IsDocumentHeader(header)) return false;
  *opening = {header->hPrinter, header->pdmIn, header->fMode, header->fMode};
  return true;
}

// The pages of the window list handed to the library; false when one cannot be made or added.
bool AddPages(UiLParamTbl* table, const UiWndInfo** windows, int count) {
  UiData* data = table->uiData;
  int pages = 0;
  PROPSHEETPAGEW* descriptions = ui_PropSheetInit(windows, data, count, &pages);
  if (descriptions == nullptr) return false;
  // Zeroed and one entry longer than needed, so the list ends in a null handle: two pages take
  // three entries.
  data->pageHandles = static_cast<HANDLE*>(GlobalAlloc(GPTR, (static_cast<size_t>(pages) + 1) * sizeof(HANDLE)));
  bool made = data->pageHandles != nullptr;
  for (int i = 0; made && i < pages; ++i) {
    PROPSHEETPAGEW& page = descriptions[i];
    page.dwSize = PROPSHEETPAGEW_V1_SIZE;
    page.dwFlags |= PSP_USECALLBACK;
    page.hInstance = resource_get_hInstance();
    // The pages get the same table, not copies, so a change made through one is seen by the
    // others.
    page.lParam = reinterpret_cast<LPARAM>(table);
    page.pfnCallback = DocPropSheetPageProc;
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
    const LONG_PTR added = handle == nullptr ? 0
                                             : data->pfnComPropSheet(data->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                                                     reinterpret_cast<LPARAM>(handle), 0);
    // A page the library did not accept still belongs to this code and must be destroyed here; an
    // accepted one is the library's.
    if (added == 0 && handle != nullptr) DestroyPropertySheetPage(handle);
    made = added != 0;
    // pageCount grows only with an accepted page, so it matches the filled part of pageHandles
    // even when the loop stops early.
    if (made) data->pageHandles[data->pageCount++] = reinterpret_cast<HANDLE>(added);
  }
  // The descriptions can go now, since CreatePropertySheetPageW works from its own copy of each.
  GlobalFree(descriptions);
  return made;
}

}  // namespace

LONG ui_InitSheet(int kind, PROPSHEETUI_INFO* info) {
  Opening opening;
  if (info == nullptr || info->pfnComPropSheet == nullptr || !OpeningOf(kind, info, &opening)) return -1;
  // Comes before FillUiLParam, so that the repaired printer data is in place when the settings are
  // read.
  ui_CheckRegistryOnce(opening.printer);
  UiLParamTbl* table = FillUiLParam(opening.printer, opening.input, opening.fMode);
  if (table == nullptr) {
    // A model that does not read whole is named to the user, file and damage; no sheet opens on part of it.
    const std::u16string problem = cddd_LastOpenProblem();
    if (!problem.empty())
      uiMsgWindow(nullptr, kModelCaptionString, nullptr, MB_OK | MB_ICONSTOP, UI_MSG_NO_STRING, problem.c_str());
    return -1;
  }
  UiData* data = table->uiData;
  data->ddd = cddd_Open(opening.printer);
  bool ok = data->ddd != nullptr;
  if (ok) {
    // Must be set before AddPages, which adds each page through this callback and handle.
    data->pfnComPropSheet = info->pfnComPropSheet;
    data->hComPropSheet = info->hComPropSheet;
    data->sheetMode = ui_SheetMode(kind, opening.fMode);
    data->permission = ui_SheetPermission(kind, opening.flagsOrMode);
    ok = uiData_InitDDDCapabilities(data, data->ddd);
  }
  if (ok) {
    uiData_InitDefaultUnit(data);
    uiData_InitDspUnit(data);
    uiData_InitAllConstCheckDone(data);
    uiData_InitEnableAltQMR(data, data->ddd);
    const BOOL storedDefaults = kind == UI_SHEET_DOCUMENT && (opening.fMode & DM_USER_DEFAULT) != 0;
    // The document defaults sheet gets the extra page whatever the item says; otherwise it is
    // shown when the item is 0.
    const BOOL extraPage =
        storedDefaults ||
        ctl_GetDDMValue(table->current.devmode, table->current.printerData, kDdmSendPageHidden, DdmTypeByte) == 0;
    int count = 0;
    const UiWndInfo** windows = uiTabDef_AllocWndInfoTbl(kind, data, &count, extraPage);
    // Takes the same kind and extraPage as the allocation above, so that the list filled is the
    // one that was sized.
    ok = windows != nullptr && uiTabDef_MakeWndInfoTbl(kind, data, windows, extraPage) &&
         AddPages(table, windows, count);
    if (ok) {
      uiData_SetHelpFileName(nullptr, data);
      data->drvUiDoc = uiData_CreateDrvUiDoc(windows, count);
      ok = data->drvUiDoc != nullptr;
    }
    // Released only after uiData_CreateDrvUiDoc has read the list, and also when filling it or
    // adding pages failed.
    if (windows != nullptr) GlobalFree(windows);
  }
  if (!ok) {
    destroyUiLParam(table);
    return -1;
  }
  // Set on success only, so a failed init leaves no pointer to a destroyed table behind.
  info->UserData = reinterpret_cast<ULONG_PTR>(table);
  info->Result = 0;
  return 1;
}
