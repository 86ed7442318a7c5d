/*
 * Answers questions about a file's age and the Windows generation. File times are joined into
 * 64-bit tick counts before they are compared, and the colour management test builds on the
 * generation code.
 */
#include "core/util/system_util.h"

#include "platform/win/file.h"
#include "platform/win/system.h"

namespace {

constexpr ULONGLONG kTicksPerSecond = 10'000'000;  // FILETIME counts 100-ns units
constexpr DWORD kIcmVersion = 0x200;

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

BOOL qvlib_isFilePassage(LPCWSTR path, DWORD seconds) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path == nullptr || !GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return FALSE;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG written = Ticks(data.ftLastWriteTime);
  const ULONGLONG current = Ticks(now);
  // A write time equal to or later than now is not past, even for zero seconds; leaving here also
  // keeps the unsigned subtraction below from wrapping.
  if (written >= current) return FALSE;
  // The product needs 64 bits: 430 seconds are already 4,300,000,000 ticks, more than a DWORD
  // holds.
  return current - written >= static_cast<ULONGLONG>(seconds) * kTicksPerSecond;
}

BOOL drvio_file_delete(LPCWSTR path) { return path != nullptr && DeleteFileW(path); }

INT osVer_GetOS(DWORD* code) {
  if (code == nullptr) return -1;
  OSVERSIONINFOW info{};
  // GetVersionExW requires the structure size to be set before the call.
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return -1;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (info.dwMajorVersion < 4) {
      *code = kOsWin9xOld;
    } else if (info.dwMajorVersion == 4 && info.dwMinorVersion == 0) {
      *code = kOsWin95;
    } else {
      *code = kOsWin98;
    }
  } else if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    *code = info.dwMajorVersion < 4 ? kOsNtOld : info.dwMajorVersion == 4 ? kOsNt4 : kOsNt5;
  } else {
    *code = 0;
  }
  return 1;
}

INT osVer_IsAvaliableICM(DWORD* version) {
  DWORD code = 0;
  if (osVer_GetOS(&code) != 1) return -1;
  // The caller's version is left untouched when the answer is 0 or -1.
  if (code == kOsWin9xOld || code == kOsWin95 || code == kOsNtOld || code == kOsNt4) return 0;
  if (version != nullptr) *version = kIcmVersion;
  return 1;
}
