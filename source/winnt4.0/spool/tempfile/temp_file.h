// kvtspool's work files (page store, image file): made under a fixed prefix in a private folder of
// the temporary directory, listed in the job's temporary-file list while they exist, and guarded by
// a retry box when a write fails. Results: 0 or the stated value on success, -1 on failure.
#pragma once

#include "platform/win/types.h"

inline constexpr size_t kTempPathChars = 260;

struct TempFileRecord {
  HINSTANCE resourceInstance = nullptr;
  LPCWSTR listRoot = nullptr;  // the job's temporary-file list
  HANDLE file = nullptr;       // kDrvioNoFile when closed
  WCHAR path[kTempPathChars] = {};
  DWORD size = 0;      // the largest end position written
  DWORD position = 0;
  DWORD access = 0;    // cleared when the user gives up a failed write
};

// Makes a new, empty, uniquely named file "QVP<n>.tmp" in the private folder and answers its name in
// a buffer of kTempPathChars characters; 1 ok, 0 for a null buffer or when no folder could hold it.
BOOL drvio_tmpFileName_make(LPWSTR name);

int tempFile_init(TempFileRecord* record, BOOL purge, HINSTANCE resourceInstance, LPCWSTR listRoot);
int tempFile_open(TempFileRecord* record);
int tempFile_closeAndDelete(TempFileRecord* record);
// The bytes written in this call, or -1.
LONG tempFile_write(TempFileRecord* record, const void* bytes, DWORD count);
LONG tempFile_read(TempFileRecord* record, void* buffer, DWORD count);
LONG tempFile_seekSet(TempFileRecord* record, DWORD offset);
LONG tempFile_seekLast(TempFileRecord* record);
int tempFile_status(const TempFileRecord* record);  // 1 open and accessible, else -1
DWORD tempFile_getWritten(const TempFileRecord* record);
void tempFile_stop_access(TempFileRecord* record);

// The box that asks whether to repeat a failed write; answers the user's choice.
int TempFileWriteFailureBox(HINSTANCE resourceInstance, LPCWSTR path);
