/*
 * Finds a companion file's bare name in the printer's device description and, for callers that
 * need it, joins that name to the driver directory.
 */
#include "winnt4.0/spool/addon/companion_library.h"

#include <cstring>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_services.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/addon/spool_utils.h"

std::u16string Spl_CompanionName(HANDLE printer, WORD kind) {
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return {};
  LPWSTR name = nullptr;
  std::u16string result;
  if (ddd_GetDLLName(ddd->main, kind, &name) == DDD_OK && name != nullptr) result = name;
  // The block is freed even when the lookup reports an error, and only after its text has been
  // copied.
  if (name != nullptr) dddFreeBlock(name);
  cddd_Close(ddd);
  return result;
}

LPWSTR MakeDllFullPath(HANDLE printer, WORD kind) {
  const std::u16string name = Spl_CompanionName(printer, kind);
  if (name.empty()) return nullptr;
  LPWSTR directory = MyGetDriverDirectory(printer);
  if (directory == nullptr) return nullptr;
  const std::u16string path = std::u16string(directory) + name;
  GlobalFree(directory);
  // GPTR zeroes the memory, so the extra character is already the terminator that the copy leaves
  // out.
  auto* full = static_cast<LPWSTR>(GlobalAlloc(GPTR, (path.size() + 1) * sizeof(WCHAR)));
  if (full != nullptr) std::memcpy(full, path.c_str(), path.size() * sizeof(WCHAR));
  return full;
}
