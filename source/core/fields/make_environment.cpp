/*
 * Fetches a printer's level-2 record, converts its stored or default devmode into the caller's
 * buffer, applies the pre-configuration and points the record at that buffer.
 */
#include "core/fields/make_environment.h"

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/upgrade/devmode_upgrade.h"
#include "core/util/spooler_query.h"
#include "platform/win/win32.h"

PRINTER_INFO_2W* wNTc_MakeEnvironment(HANDLE printer, CdddHandle* ddd, BYTE* out, DWORD* size, BOOL* done) {
  if (done != nullptr) *done = FALSE;
  if (printer == nullptr || ddd == nullptr || size == nullptr) return nullptr;
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(printer, 2));
  if (info == nullptr) return nullptr;

  // A printer that never stored a devmode starts from the model's defaults.
  void* defaults = nullptr;
  const BYTE* stored = reinterpret_cast<const BYTE*>(info->pDevMode);
  if (stored == nullptr) {
    defaults = GlobalAlloc(GPTR, sizeof(KVTDEVMODE_LONG));
    if (defaults == nullptr || !cdm_SetDefaultDevmode(ddd, defaults, nullptr, info->pPrinterName)) {
      if (defaults != nullptr) GlobalFree(defaults);
      GlobalFree(info);
      return nullptr;
    }
    stored = static_cast<const BYTE*>(defaults);
  }
  const int result = CommonConvertDevmode(info->pPrinterName, ddd, stored, out, size, CDM_CONVERT);
  // The default block was only the conversion's source, so it is released here, before the result
  // is tested, for both outcomes.
  if (defaults != nullptr) GlobalFree(defaults);
  if (result < 1 || result > 3) {
    GlobalFree(info);
    return nullptr;
  }
  // Applied after the conversion, which would otherwise overwrite these values in out.
  if (ddd->preConfig != nullptr) PreConfig_SetAllDataToDDM(ddd->preConfig, 1, out, nullptr);
  // The record now refers to the caller's buffer, so out must outlive it, and freeing the record
  // does not free out.
  info->pDevMode = reinterpret_cast<DEVMODEW*>(out);
  if (done != nullptr) *done = TRUE;
  return info;
}
