/*
 * Builds the printer data a caller works with and stores it back. A read loads the stored record,
 * merges the current user's settings, converts the record if its driver version differs, falls
 * back to defaults when that gives no usable record, and applies enforced presets last. A save
 * puts default user values into a copy of the record before writing it.
 */
#include "core/store/printer_data_access.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/store/chunked_printer_data.h"
#include "core/store/chunked_printer_read.h"
#include "core/store/prnid.h"
#include "core/store/spl_module_value.h"
#include "core/upgrade/printer_data_upgrade.h"
#include "core/usersettings/user_setting_info.h"
#include "core/util/device_kind.h"
#include "core/util/spooler_query.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr char16_t kDefaultPrinterName[] = u"DummyName";
constexpr WORD kOldestMergedVersion = 0x4004;  // up to this version the user part is taken from the record
constexpr DWORD kAccountingCapability = 0x2000000;

// Reads a numeric item; id must be one that ddm_FindItem knows. On failure *value keeps what the
// caller put there.
bool ReadNumber(const BYTE* pd, DWORD id, DWORD* value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  DWORD type = item->type, size = 0;
  ULONG_PTR number = 0;
  if (ddm_GetValue(id, nullptr, const_cast<BYTE*>(pd), &type, &size, &number) != DdmOk) return false;
  *value = static_cast<DWORD>(number);
  return true;
}

// Opens the printer again by its name with full access; null with the error when that fails.
HANDLE OpenFull(HANDLE printer, DWORD* error) {
  LPBYTE info = MyGetPrinter(printer, 2);
  *error = GetLastError();
  if (info == nullptr) return nullptr;
  HANDLE full = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(reinterpret_cast<PRINTER_INFO_2W*>(info)->pPrinterName, &full, &access)) {
    *error = GetLastError();
    full = nullptr;
  }
  // The name given to OpenPrinterW points into this block, so it is freed only afterwards.
  ui_PropSheetDelete(info);
  return full;
}

// Merging is best effort: when the user's settings cannot be loaded, the record keeps its own user
// part and the caller is not told.
void MergeUserPart(HANDLE printer, CdddHandle* ddd, BYTE* record, WORD structVersion, BOOL resetFlag) {
  DWORD error = 0;
  HANDLE full = OpenFull(printer, &error);
  HANDLE use = full != nullptr ? full : printer;
  // Without a reopened handle an id may still be created through the caller's, unless reopening
  // was refused with access denied.
  const bool mayCreateId = full != nullptr || error != ERROR_ACCESS_DENIED;
  BYTE prnId[kPrnIdBytes];
  const bool hasId = getPRNID(use, prnId);
  UserSettingInfo user{};
  // A record at 0x4005 goes this way, and the settings stored for the user win. At 0x4004 or below
  // they win only if an id exists and the registry check passes; otherwise the record's user part
  // is taken out and saved for the user.
  if (structVersion > kOldestMergedVersion) {
    if (!hasId && mayCreateId && CreatePRNID(use, prnId)) setPRNID(use, prnId);
    if (LoadCurrentUserSettingInfo(use, ddd, &user, 0, resetFlag)) SetCurrentUserSettingInfo(record, &user, 0);
  } else if (hasId && CurrentUserSettingInfoRegCheck(use, ddd)) {
    if (LoadCurrentUserSettingInfo(use, ddd, &user, 0, resetFlag)) SetCurrentUserSettingInfo(record, &user, 0);
  } else if (GetCurrentUserSettingInfo(use, ddd, record, &user)) {
    SaveCurrentUserSettingInfo(use, ddd, &user, 0);
  }
  if (full != nullptr) ClosePrinter(full);
}

bool EffectiveRecord(HANDLE printer, BYTE* out, CdddHandle* ddd) {
  std::vector<BYTE> record;
  DWORD structVersion = 0, driverVersion = 0, accountMode = 0;
  if (!store_ReadPrinterDataRecord(printer, &record) || !ReadNumber(record.data(), 0x200C, &structVersion)) {
    return false;
  }
  // Stays FALSE unless the record has this driver's structure version and item 0x142B reads 1. It
  // is worked out before the merge, which needs it and can change the record.
  const BOOL resetFlag = structVersion == kDmStructVersion && ReadNumber(record.data(), 0x142B, &accountMode) &&
                         accountMode == 1;
  MergeUserPart(printer, ddd, record.data(), static_cast<WORD>(structVersion), resetFlag);
  if (!ReadNumber(record.data(), 0x200B, &driverVersion)) return false;
  if (driverVersion == kDmDriverVersion) {
    // The record can be longer than kPrinterDataSize, but out is only promised to hold that many
    // bytes.
    std::memcpy(out, record.data(), kPrinterDataSize);
    return true;
  }
  return CommonConvertPrinterData(record.data(), out, ddd) != -1;
}

}  // namespace

BOOL pd_GetPrinterData(HANDLE printer, BYTE* printerData, CdddHandle* ddd) {
  if (printerData == nullptr || ddd == nullptr) return FALSE;
  if (!EffectiveRecord(printer, printerData, ddd)) {
    // The defaults call fills a devmode as well; this one is scratch and is dropped.
    std::vector<BYTE> devmode(kDevmodeLongSize);
    if (cdm_SetDefaultDevmode(ddd, devmode.data(), printerData, kDefaultPrinterName) != TRUE) return FALSE;
  }
  // Values the administrator enforces win over what was stored.
  if (ddd->preConfig != nullptr) PreConfig_SetAllDataToDDM(ddd->preConfig, kPrCfgWriteEnforced, nullptr, printerData);
  return TRUE;
}

BOOL pd_SetPrinterData(HANDLE printer, const BYTE* printerData, CdddHandle* ddd, BOOL save) {
  // Runs before the argument checks, so the module value is refreshed even when nothing is saved.
  SetSPLUMName(printer);
  if (!save || printerData == nullptr || ddd == nullptr) return FALSE;
  // Works on a copy, so the caller's record keeps its user values.
  std::vector<BYTE> stored(printerData, printerData + kPrinterDataSize);
  UserSettingInfo user{};
  if (!GetCurrentUserSettingInfo(printer, ddd, stored.data(), &user)) return FALSE;
  UserSettingInfo defaults = user;
  SetDefaultCurrentUserSettingInfo(qvLib_CheckCapability_Indirect(ddd->main, kAccountingCapability), &defaults);
  if (!SetCurrentUserSettingInfo(stored.data(), &defaults, 0)) return FALSE;
  return qvSavePrinterDataToRegistry(printer, stored.data(), kPrinterDataSize, kRegPrinterData, 0);
}

extern "C" BOOL GetUpgradedPrinterData(HANDLE printer, BYTE* buffer, DWORD* size, DWORD /*reserved*/) {
  if (size == nullptr) return FALSE;
  if (buffer == nullptr) {
    if (*size != 0) return FALSE;
    *size = kPrinterDataSize;
    return TRUE;
  }
  if (*size < kPrinterDataSize) return FALSE;
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return FALSE;
  // The result is held so that the handle is closed on failure too.
  BOOL ok = pd_GetPrinterData(printer, buffer, ddd);
  cddd_Close(ddd);
  return ok;
}
