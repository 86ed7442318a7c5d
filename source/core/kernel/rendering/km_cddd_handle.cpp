/*
 * Makes device-description handles in two ways: cddd_Open asks the engine for the device's data
 * file and opens it by path, while cddd_ConvertHandle wraps copies of records whose files are
 * already open.
 */
#include "core/kernel/rendering/km_cddd_handle.h"

#include <cstring>

#include "core/kernel/services/km_memory.h"
#include "platform/engine/engine_module.h"
#include "platform/win/win32.h"

LPWSTR cdddGetFileName(HDEV device) {
  LPCWSTR name = EngGetPrinterDataFileName(device);
  if (name == nullptr) return nullptr;
  size_t n = 0;
  while (name[n] != u'\0') ++n;
  auto* copy = static_cast<LPWSTR>(NTKernel_MAlloc(static_cast<ULONG>((n + 1) * sizeof(WCHAR))));
  if (copy != nullptr) std::memcpy(copy, name, n * sizeof(WCHAR));
  return copy;
}

CdddHandle* cddd_Open(HDEV device) {
  LPWSTR path = cdddGetFileName(device);
  if (path == nullptr) return nullptr;
  CdddHandle* handle = cddd_OpenPath(path);
  // The path is needed only for the open and is freed whether or not that succeeded.
  EngFreeMem(path);
  return handle;
}

CdddHandle* cddd_ConvertHandle(const DddOpenFile* main, const DddOpenFile* linked) {
  if (main == nullptr || linked == nullptr) return nullptr;
  // The same allocator as the handles cddd_HandleFree releases.
  auto* handle = static_cast<CdddHandle*>(GlobalAlloc(GPTR, sizeof(CdddHandle)));
  if (handle == nullptr) return nullptr;
  handle->main = static_cast<DddOpenFile*>(GlobalAlloc(GPTR, sizeof(DddOpenFile)));
  handle->linked = static_cast<DddOpenFile*>(GlobalAlloc(GPTR, sizeof(DddOpenFile)));
  // cddd_HandleFree takes the half-made handle here, with a null in place of a record that could
  // not be allocated.
  if (handle->main == nullptr || handle->linked == nullptr) {
    cddd_HandleFree(handle);
    return nullptr;
  }
  *handle->main = *main;
  *handle->linked = *linked;
  return handle;
}
