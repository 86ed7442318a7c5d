// Reading a profile file for the colour engine: the whole file into memory, parsed there.
#include <new>
#include <vector>

#include "platform/win/file.h"
#include "platform/win/handle.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"

namespace {

// Reads until count bytes or the end of the file; the bytes read.
DWORD huge_read(HANDLE file, BYTE* buffer, DWORD count) {
  // ReadFile reports success with zero bytes at the end of the file, so got > 0 is what ends the
  // loop there; a result below count tells the caller the file was short.
  DWORD total = 0, got = 0;
  while (total < count && ReadFile(file, buffer + total, count - total, &got, nullptr) && got > 0) total += got;
  return total;
}

// Requires a terminator inside the field with at least one character before it, so CreateFileA
// cannot read past the array.
bool Terminated(const CHAR* s, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i)
    if (s[i] == '\0') return i > 0;
  return false;
}

}  // namespace

int cil_Create_CST_Param_Prof(CstParam* set, const CstProfileRequest* request) {
  if (set == nullptr) return -1;
  // Marked unusable before the first step that can fail, so an early return leaves a set that only
  // copies pixels.
  set->kind = kCstUnusable;
  set->whiteCorrection = 0;
  if (request == nullptr || !Terminated(request->profilePath, kCstProfilePathBytes)) return -2;
  HANDLE file = CreateFileA(request->profilePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -2;
  int rc;
  DWORD sizeHigh = 0;
  const DWORD size = GetFileSize(file, &sizeHigh);
  if (size == INVALID_FILE_SIZE || sizeHigh != 0) {
    rc = -3;
  } else {
    try {
      std::vector<BYTE> bytes(size);
      rc = huge_read(file, bytes.data(), size) != size ? -3 : cil_Create_CST_Param_ProfData(set, bytes.data(), size);
    } catch (const std::bad_alloc&) {
      rc = -8;
    }
  }
  // A close failure replaces only a success code; the set finished by then is disposed of so that
  // its table is released.
  if (!CloseHandle(file) && rc == 0) {
    cil_Dispose_CST_Param(set);
    rc = -4;
  }
  return rc;
}
