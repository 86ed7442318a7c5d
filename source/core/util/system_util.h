// Files and system facts: a file-age test, deleting a file, the operating-system generation and
// whether image colour management is available.
#pragma once

#include "platform/win/types.h"

// Codes of osVer_GetOS.
inline constexpr DWORD kOsWin9xOld = 0x100;   // Windows 9x below 4.0
inline constexpr DWORD kOsWin95 = 0x101;
inline constexpr DWORD kOsWin98 = 0x102;      // 98 and ME
inline constexpr DWORD kOsNtOld = 0x200;      // NT below 4.0
inline constexpr DWORD kOsNt4 = 0x201;
inline constexpr DWORD kOsNt5 = 0x202;        // 2000 and later

// 1 when the file exists and was last written at least seconds before now (UTC).
BOOL qvlib_isFilePassage(LPCWSTR path, DWORD seconds);
BOOL drvio_file_delete(LPCWSTR path);

// 1 with the code above (0 for any other platform); -1 when the version cannot be read.
INT osVer_GetOS(DWORD* code);
// 0 on systems without image colour management (9x up to 95, NT up to 4.0); 1 with 0x200 written
// otherwise; -1 when the version cannot be read.
INT osVer_IsAvaliableICM(DWORD* version);
