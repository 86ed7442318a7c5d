/*
 * Stores what the user accepted in a sheet. The document path copies the devmode to the caller,
 * opens the printer again by name, saves the non-device data to a file or to the printer data,
 * then saves the user settings and copies the devmode once more. The device path writes printer
 * data and user settings unless StoredIsNewer objects. Both work on table->current and use a
 * printer handle of their own where one is opened, which they close at the end.
 */
#include "sheet/sheet_results.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/store/chunked_printer_read.h"
#include "core/store/printer_data_access.h"
#include "core/tempreg/temp_file_registry.h"
#include "core/usersettings/user_setting_info.h"
#include "core/util/codepage_util.h"
#include "core/util/spooler_query.h"
#include "framework/devmode_output.h"
#include "framework/nondev_ui.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DDMID kDocPropPathItem = 0x0176;
constexpr DDMID kDocPropInFileItem = 0x01B7;
constexpr DWORD kTempKindDocProp = 2;

// Writes the sheet's short devmode to the output, never past a block whose size is known.
bool CopyDevmodeOut(const UiLParamTbl* table, DEVMODEW* output) {
  // The size of the caller's block limits the copy; 0 means that nothing may be written, and the
  // copy fails.
  const DWORD bytes = ui_DevmodeOutputSize(false, qvLib_GetGlobalSize(output), false);
  if (bytes == 0) return false;
  std::memcpy(output, table->current.devmode, bytes);
  // A cut copy would still announce driver data that is not completely there, so its length is set
  // to 0.
  if (bytes < kDevmodeShortSize) output->dmDriverExtra = 0;
  return true;
}

// The current record is read first and then saved for the given part. If the read fails nothing is
// saved, and the caller is not told.
void SaveUserSettings(HANDLE printer, UiData* ui, void* printerData, int part) {
  UserSettingInfo record{};
  if (GetCurrentUserSettingInfo(printer, ui->ddd, printerData, &record)) {
    SaveCurrentUserSettingInfo(printer, ui->ddd, &record, part);
  }
}

// The stored driver version is newer than the sheet's copy: storing would go back a version.
bool StoredIsNewer(HANDLE printer, void* sheetPrinterData) {
  // Each failed read answers false, so a printer without a readable stored version does not block
  // the update.
  std::vector<BYTE> stored;
  if (!store_ReadPrinterDataRecord(printer, &stored)) return false;
  DWORD type = DdmTypeU16, size = 0;
  ULONG_PTR storedVersion = 0, sheetVersion = 0;
  if (ddm_GetValue(kDdmPdDriverVersion, nullptr, stored.data(), &type, &size, &storedVersion) != DdmOk) return false;
  // The type goes in by address, so it is set afresh before the second read.
  type = DdmTypeU16;
  if (ddm_GetValue(kDdmPdDriverVersion, nullptr, sheetPrinterData, &type, &size, &sheetVersion) != DdmOk) return false;
  // Equal versions are not newer: stored 5 against sheet 4 blocks the update, 4 against 4 lets it
  // through.
  return static_cast<WORD>(storedVersion) > static_cast<WORD>(sheetVersion);
}

}  // namespace

LONG ui_StoreDocumentResult(UiLParamTbl* table, DOCUMENTPROPERTYHEADER* header) {
  UiData* ui = table->uiData;
  auto* devmode = reinterpret_cast<KVTDEVMODE_LONG*>(table->current.devmode);
  if (header->pdmOut == nullptr || ui == nullptr || devmode == nullptr || !CopyDevmodeOut(table, header->pdmOut)) {
    return -1;
  }
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(ui->printer, 2));
  if (info == nullptr) return -1;
  const bool toPrinterData = (header->fMode & DM_USER_DEFAULT) != 0;
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  // Writing printer data needs full access; for the file route the default access is requested.
  const BOOL opened = OpenPrinterW(info->pPrinterName, &printer, toPrinterData ? &allAccess : nullptr);
  // pPrinterName points into this block, so it can be freed only after the open.
  GlobalFree(info);
  if (!opened) return -1;

  void* printerData = table->current.printerData;
  LPWSTR path = nullptr;
  bool ok = true;
  bool made = false;  // the file named by path was made here
  if (toPrinterData) {
    ctl_SetDDMValue(devmode, printerData, kDocPropInFileItem, DdmTypeByte, 0);
  } else {
    // The path comes from the application's devmode: only the driver's own temp files are written.
    path = reinterpret_cast<LPWSTR>(ctl_GetDDMValue(devmode, printerData, kDocPropPathItem, DdmTypeWStr));
    // The text is copied because the check gets the buffer itself: if the name differs afterwards,
    // the file counts as made here and is deleted when the save fails.
    const std::u16string given = path != nullptr ? path : u"";
    ok = path != nullptr && ui_UsableDocPropPath(path);
    made = ok && given != path;
    if (ok) ctl_SetDDMValue(devmode, printerData, kDocPropInFileItem, DdmTypeByte, 1);
  }
  ok = ok && uiNonDev_SaveNonDevDat(printer, ui->ddd, path, static_cast<const UiFaxAdrInfo*>(table->current.faxAddress), &devmode->nonDev,
                                    table->current.hiddenMark, table->current.hiddenMarkLength);
  // A file made for this save that could not be written (a full disk) is no file to keep.
  if (!ok && made) DeleteFileW(path);
  if (ok && path != nullptr) {
    RegFile_SetTmpFile(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(table->owner)), path, kTempKindDocProp);
  }
  if (ok) SaveUserSettings(printer, ui, printerData, kUserPartDocument);
  ClosePrinter(printer);
  // The devmode is copied again because items were set in it after the first copy.
  return ok && CopyDevmodeOut(table, header->pdmOut) ? 1 : -1;
}

BOOL ntif_updateDeviceProperty(UiLParamTbl* table) {
  if (table == nullptr || table->uiData == nullptr) return FALSE;
  UiData* ui = table->uiData;
  HANDLE printer = ui->printer;
  bool own = false;
  // Tries for a handle with full access. If the query or the open fails, the sheet's own handle is
  // used, and own stays false so that it is not closed here.
  if (auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(ui->printer, 2)); info != nullptr) {
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE opened = nullptr;
    if (OpenPrinterW(info->pPrinterName, &opened, &allAccess)) {
      printer = opened;
      own = true;
    }
    GlobalFree(info);
  }
  void* printerData = table->current.printerData;
  // With a newer stored version both saves are skipped, and the function still returns TRUE.
  if (!StoredIsNewer(printer, printerData)) {
    SaveUserSettings(printer, ui, printerData, kUserPartPrinter);
    pd_SetPrinterData(printer, static_cast<const BYTE*>(printerData), ui->ddd, ui->permission);
  }
  if (own) ClosePrinter(printer);
  return TRUE;
}
