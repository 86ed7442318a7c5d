// The driver's temporary files: made in the user's temporary folder with the name pattern
// "kvt<hex>.tmp". Paths of such files travel inside devmodes that applications hand back, so every
// reader and cleaner accepts only paths of exactly this form.
#pragma once

#include "platform/win/types.h"

// Makes a new empty temporary file and writes its path (MAX_PATH characters of room); 0 on failure.
BOOL drvtmp_CreateFile(LPWSTR path);
// 1 when the path names a file directly inside the user's temporary folder whose name has the
// driver's pattern (compared without case); no "." or ".." parts, no other folder.
BOOL drvtmp_IsDriverTempPath(LPCWSTR path);
