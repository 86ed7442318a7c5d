// The driver's temporary files: made in the user's temporary folder with the name pattern
// "kvt<hex>.tmp". Paths of such files travel inside devmodes that applications hand back, so every
// reader and cleaner accepts only paths of exactly this form.
#pragma once

#include "platform/win/types.h"

#include <vector>

// Makes a new empty temporary file and writes its path (MAX_PATH characters of room); 0 on failure.
BOOL drvtmp_CreateFile(LPWSTR path);
// The same, made exclusively under a new unique name for the user alone (its owner-only security
// descriptor leaves every other account out): for files that hold passwords. 0 on failure.
BOOL drvtmp_CreatePrivateFile(LPWSTR path);
// 1 when the path names a file directly inside the user's temporary folder whose name has the
// driver's pattern (compared without case); no "." or ".." parts, no other folder.
BOOL drvtmp_IsDriverTempPath(LPCWSTR path);
// Opens a file whose path passes drvtmp_IsDriverTempPath, never through a link;
// INVALID_HANDLE_VALUE for any other path or when it cannot be opened.
HANDLE drvtmp_OpenFile(LPCWSTR path, DWORD access, DWORD disposition);
// The whole content of such a file; false when it is larger than largest bytes or cannot be read
// completely.
bool drvtmp_ReadFile(LPCWSTR path, DWORD largest, std::vector<BYTE>* data);
