/*
 * Gathers what a property sheet needs before its first page is made. FillUiLParam opens the device
 * description, fills a work copy of devmode and printer data, merges the caller's devmode, brings
 * forms and paper sizes into line, then makes the UiData and loads the non-device data. Each step
 * depends on the ones before it, and ok carries a failure past the rest. The description, the work
 * copy and the printer info are released on success and on failure alike.
 */
#include "sheet/fill_ui_lparam.h"

#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"
#include "core/fields/make_environment.h"
#include "core/nondev/nondev_store.h"
#include "core/store/printer_data_access.h"
#include "core/tempreg/temp_file_registry.h"
#include "framework/nondev_ui.h"
#include "framework/ui_accessors.h"
#include "platform/win/memory.h"
#include "sheet/printer_forms.h"
#include "winnt4.0/addon/vantic_client.h"
#if KVT_FAX_UI
#include "framework/ui_fax_address.h"
#else
#include "favourites/fav_work_area.h"
#endif

#include <cstring>

namespace {

constexpr DDMID kFillUiLparamDdmSize = 0x0004;
constexpr DDMID kDdmDocPropPath = 0x0176;
constexpr DDMID kDdmDocPropInFile = 0x01B7;
constexpr DDMID kDdmMonitorRegistration = 0x2009;
constexpr WORD kPrinterInfoString30 = 30;
constexpr WORD kFillUiLparamCheckMerge = 2;

// Null means either no text or no memory; MakeUiData treats both as failure, so the two need not
// be told apart.
LPWSTR FillUiLparamCopyText(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  // The terminator is counted: a text of two characters takes (2 + 1) * 2 = 6 bytes.
  const size_t bytes = (std::char_traits<WCHAR>::length(text) + 1) * sizeof(WCHAR);
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GMEM_FIXED, bytes));
  if (copy != nullptr) std::memcpy(copy, text, bytes);
  return copy;
}

bool MonitorRegistrationDefault(CdddHandle* ddd, LPCWSTR printerName) {
  CdmValue value{};
  // A value that cannot be fetched counts as not registered, and so does one of another type than
  // flag. The value is freed only after a successful fetch.
  if (cdmGetDefaultData(ddd, kDdmMonitorRegistration, printerName, &value) != 1) return false;
  const bool set = value.type == DdmTypeFlag && value.value != 0;
  cdmGetDefaultDataFree(&value);
  return set;
}

// The device description's printer-information string 30 as a GlobalAlloc copy, or null.
LPWSTR PrinterInfoString30(CdddHandle* ddd) {
  LPWSTR text = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, kPrinterInfoString30, 0);
  // The copy moves the text out of the description's own allocator, so that the failure paths can
  // release it with GlobalFree like the other names.
  LPWSTR copy = FillUiLparamCopyText(text);
  if (text != nullptr) dddFreeBlock(text);
  return copy;
}

// The non-device data of the devmode with the fax recipients: from the document-property file it
// names, else from the printer data, else the model's defaults.
void LoadNonDevice(HANDLE printer, CdddHandle* ddd, UiSettingData& work) {
  auto* devmode = reinterpret_cast<KVTDEVMODE_LONG*>(work.devmode);
  auto* path = reinterpret_cast<LPWSTR>(ctl_GetDDMValue(devmode, work.printerData, kDdmDocPropPath, DdmTypeWStr));
  const auto keptInFile = static_cast<LONG>(ctl_GetDDMValue(devmode, work.printerData, kDdmDocPropInFile, DdmTypeByte));
  auto* fax = static_cast<UiFaxAdrInfo*>(work.faxAddress);
  BYTE* settings = nullptr;
  DWORD settingsBytes = 0;
  BOOL loaded = FALSE;
  if (path != nullptr && path[0] != u'\0') {
    loaded = uiNonDev_LoadNonDevDat(printer, ddd, path, kNonDevLoadFile, fax, &devmode->nonDev, &settings, &settingsBytes);
    // Blanking the path keeps later readers of this buffer from trying the unreadable file again.
    if (!loaded) path[0] = u'\0';
  }
  if (!loaded) {
    // A null path selects the printer data, and keptInFile decides the load mode.
    loaded = uiNonDev_LoadNonDevDat(printer, ddd, nullptr, uiNonDev_PrinterLoadMode(keptInFile), fax, &devmode->nonDev,
                                    &settings, &settingsBytes);
  }
  if (!loaded) nonDev_SetDefaultData(printer, &devmode->nonDev);
  work.hiddenMark = settings;
  // The length is forced to 0 without a block, so pointer and length agree whatever the loader
  // left in settingsBytes.
  work.hiddenMarkLength = settings == nullptr ? 0 : settingsBytes;
}

// Succeeds only with printer name, port name and string 30 all present. The favourites area is
// allocated after that check, so the failure path has just the three strings and data to release.
UiData* MakeUiData(HANDLE printer, CdddHandle* ddd, const PRINTER_INFO_2W& info) {
  auto* data = new UiData{};
  data->printer = printer;
  data->shownDialogNo = -4;
  data->printerName = FillUiLparamCopyText(info.pPrinterName);
  uiData_RegistPortName(data);  // its result says whether a name was held before; checked below
  data->printerInfo30 = PrinterInfoString30(ddd);
  // The registration default is looked up only when jqdm_IsValid answers 1.
  data->documentMonitorUsable = jqdm_IsValid() == 1 && MonitorRegistrationDefault(ddd, info.pPrinterName);
  if (data->printerName != nullptr && data->portName != nullptr && data->printerInfo30 != nullptr) {
#if !KVT_FAX_UI
    // Without memory for it the sheet opens without favourites.
    uiSetUserSelWorkArea(data, uiUedAllocUserSelWorkArea());
#endif
    return data;
  }
  for (LPWSTR text : {data->printerName, data->portName, data->printerInfo30}) {
    if (text != nullptr) GlobalFree(text);
  }
  delete data;
  return nullptr;
}

}  // namespace

UiLParamTbl* FillUiLParam(HANDLE printer, const DEVMODEW* input, DWORD fMode) {
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return nullptr;
  UiSettingData work{};
  UiLParamTbl* table = nullptr;
  PRINTER_INFO_2W* info = nullptr;
  if (uiSetDat_AllocSettingData(&work)) {
    DWORD size = kDevmodeLongSize;
    BOOL done = FALSE;
    info = wNTc_MakeEnvironment(printer, ddd, reinterpret_cast<BYTE*>(work.devmode), &size, &done);
    // Both results are needed: a returned info block alone does not mean that the devmode was
    // filled.
    bool ok = info != nullptr && done;
    if (ok) pd_GetPrinterData(printer, reinterpret_cast<BYTE*>(work.printerData), ddd);  // defaults stay
    // A devmode that is absent, fails the check or comes with DM_USER_DEFAULT is passed over, and
    // the sheet opens on the printer's own settings. Once a merge is begun, though, its failure
    // stops the opening.
    const bool merge = ok && input != nullptr && (fMode & DM_USER_DEFAULT) == 0 &&
                       cdmCheckData(ddd, kFillUiLparamDdmSize, const_cast<DEVMODEW*>(input), work.printerData, kFillUiLparamCheckMerge);
    if (merge) ok = cdm_ModifyDevmode(ddd, work.devmode, input, work.printerData, printer, kFillUiLparamCheckMerge) != 0;
    if (ok) AddPrinterForms(printer, ddd);  // a form that cannot be added does not stop the sheet
    // Runs after AddPrinterForms, so that a user-defined slot whose form was just added is read
    // from that form and not from the missing-form size.
    ok = ok && ui_SetUserPaperSizesFromForms(printer, work.devmode, work.printerData);
    UiData* data = ok ? MakeUiData(printer, ddd, *info) : nullptr;
    if (data != nullptr) {
      RegFile_DeleteTmpFile();
      LoadNonDevice(printer, ddd, work);
      table = uiLParamMakeLParamTbl(nullptr, data, &work, nullptr);
      // Without a table nothing else owns data, so its parts are released here one by one.
      // MakeUiData has already made sure that the three strings are not null, hence no test in the
      // loop.
      if (table == nullptr) {
#if !KVT_FAX_UI
        uiUedFreeUserSelWorkArea(&data->userSelWorkArea);
#endif
        for (LPWSTR text : {data->printerName, data->portName, data->printerInfo30}) GlobalFree(text);
        delete data;
      }
    }
  }
  if (info != nullptr) GlobalFree(info);
  uiSetDat_FreeSettingData(&work);
  cddd_Close(ddd);
  return table;
}
