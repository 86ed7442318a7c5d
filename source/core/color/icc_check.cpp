/*
 * Reads up to 132 bytes from the start of a file and lets cil_Check_ICC_Head judge them; the loop
 * continues after short reads.
 */
#include "core/color/icc_check.h"

#include "core/color/icc_header.h"
#include "platform/win/file.h"
#include "platform/win/handle.h"

int cil_Check_ICC_Prof(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') return -1;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -2;
  BYTE head[kIccHeadSize];
  DWORD got = 0, total = 0;
  while (total < sizeof head && ReadFile(file, head + total, sizeof head - total, &got, nullptr) && got > 0) total += got;
  const int rc = cil_Check_ICC_Head(head, total);
  const bool closed = CloseHandle(file) != FALSE;
  // A header error such as -5 takes precedence over the close failure.
  return rc == 0 && !closed ? -4 : rc;
}
