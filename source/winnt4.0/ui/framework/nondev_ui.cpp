/*
 * Joins the fax recipients to the core's saving and loading of non-device data, and supplies the
 * temp files used for it. Saving turns the recipients into a block and passes it to the core;
 * loading takes the block back and reads it into the fax record, undoing the load when that fails.
 * Builds without KVT_FAX_UI pass no block when saving.
 */
#include "framework/nondev_ui.h"

#include "core/nondev/nondev_store.h"
#include "core/tempreg/driver_temp_path.h"
#include "core/tempreg/temp_file_registry.h"
#include "framework/ui_variant.h"
#include "platform/win/win32.h"

#if KVT_FAX_UI
#include "framework/ui_fax_address.h"
#endif

BOOL MakeTempFileName(LPWSTR path, int kind) {
  return drvtmp_CreatePrivateFile(path, kind == kTempFaxAddress ? kDrvTmpFaxAddressFallback : kDrvTmpDocPropFallback);
}

BOOL ui_UsableDocPropPath(LPWSTR path) {
  if (path[0] != u'\0' && drvtmp_IsDriverTempPath(path) && _IsThereFile(path)) return TRUE;
  // The new name goes to a local buffer first, so path keeps its old text when no file can be
  // made.
  WCHAR fresh[MAX_PATH] = {};
  if (!MakeTempFileName(fresh, kTempDocProp)) return FALSE;
  lstrcpynW(path, fresh, MAX_PATH);
  return TRUE;
}

BOOL uiNonDev_SaveNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR path, const UiFaxAdrInfo* fax,
                            const NONDEVDAT* nonDev, const BYTE* hiddenMark, DWORD hiddenMarkBytes) {
  if ((path == nullptr && printer == nullptr) || nonDev == nullptr) return FALSE;
  BYTE* block = nullptr;
  DWORD blockBytes = 0;
#if KVT_FAX_UI
  // Stops before the core is called, so a failed block leaves the earlier saved data alone.
  if (fax != nullptr && (block = uiFaxAdr_MakeAddressBlock(fax, &blockBytes)) == nullptr) return FALSE;
#else
  (void)fax;
#endif
  const BOOL saved = nonDev_SaveNonDevDat(printer, ddd, path, block, blockBytes, nonDev, hiddenMark, hiddenMarkBytes);
  if (block != nullptr) GlobalFree(block);
  return saved;
}

BOOL uiNonDev_LoadNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR path, int mode, UiFaxAdrInfo* fax,
                            NONDEVDAT* nonDev, BYTE** hiddenMark, DWORD* hiddenMarkBytes) {
  if (hiddenMark != nullptr) *hiddenMark = nullptr;
  if (hiddenMarkBytes != nullptr) *hiddenMarkBytes = 0;
  const bool known = mode >= kNonDevLoadFile && mode <= kNonDevLoadPrinterFromFile;
  // A path must come with the file mode and with no other: mode 0 without a path and mode 2 with
  // one are both refused.
  if (!known || nonDev == nullptr || (mode == kNonDevLoadFile) != (path != nullptr)) return FALSE;
  // The core fills nonDev before the recipients are read, so a bad fax block needs this copy to
  // undo the load.
  const NONDEVDAT before = *nonDev;
  BYTE* block = nullptr;
  if (!nonDev_LoadNonDevDat(printer, ddd, path, fax != nullptr ? &block : nullptr, nonDev, hiddenMark,
                            hiddenMarkBytes)) {
    return FALSE;
  }
  BOOL ok = TRUE;
#if KVT_FAX_UI
  // GlobalSize may report more than was asked for at allocation, so the length passed is an upper
  // limit of the block.
  if (block != nullptr) ok = uiFaxAdr_ReadAddressBlock(block, static_cast<DWORD>(GlobalSize(block)), fax);
#endif
  if (block != nullptr) GlobalFree(block);
  if (!ok) {
    *nonDev = before;
    if (hiddenMark != nullptr && *hiddenMark != nullptr) {
      GlobalFree(*hiddenMark);
      *hiddenMark = nullptr;
    }
    if (hiddenMarkBytes != nullptr) *hiddenMarkBytes = 0;
  }
  return ok;
}
