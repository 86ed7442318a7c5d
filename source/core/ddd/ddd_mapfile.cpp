// Loading a file through the platform's file mapping, and ddd_OpenFile on top of it.
#include <cstring>

#include "core/ddd/ddd_open.h"
#include "core/ddd/ddd_services.h"
#include "platform/win/win32.h"

namespace {

// Maps the file read-only; the handles are closed at once and the view stays for the caller.
BOOL MAPFILE(LPCWSTR path, LPVOID* view, DWORD* size) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  *size = GetFileSize(file, nullptr);
  HANDLE mapping = nullptr;
  if (*size != INVALID_FILE_SIZE && *size > 0) mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  *view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (mapping != nullptr) CloseHandle(mapping);
  CloseHandle(file);
  return *view != nullptr;
}

WORD mapLoader(LPCWSTR path, BYTE** bytes, DWORD* size) {
  LPVOID view = nullptr;
  if (!MAPFILE(path, &view, size)) return DDD_ERR_FORMAT;
  *bytes = static_cast<BYTE*>(dddAlloc(*size));
  if (*bytes != nullptr) std::memcpy(*bytes, view, *size);
  UnmapViewOfFile(view);
  return *bytes != nullptr ? DDD_OK : DDD_ERR_MEMORY;
}

}  // namespace

WORD ddd_OpenFile(LPCWSTR path, DWORD, DddOpenFile* main, DddOpenFile* linked) {
  std::string problem;
  const WORD r = ddd_OpenFileWith(mapLoader, path, main, linked, &problem);
  dddKeepOpenProblem(problem);
  return r;
}
