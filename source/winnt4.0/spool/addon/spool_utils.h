// Small utilities of the spooler: the language-version gate of a job, the driver directory of a
// printer, the language id of the resource module and a growing copy of a block.
#pragma once

#include "platform/win/types.h"

struct SplJobContext;

// 1 when the job's device-language version (item 0x200D) is at least `version`, else 0.
BOOL Qf_IsSupportFunction(SplJobContext* context, DWORD version);

// The part of a driver path up to and including the last '\' before its first ".DLL" (no case);
// a new GlobalAlloc'd string, or NULL when there is no such part.
LPWSTR qvLib_DriverDirectoryFromPath(LPCWSTR driverPath);
// The driver directory of the printer from its DRIVER_INFO_2 driver path; NULL on failure.
LPWSTR MyGetDriverDirectory(HANDLE printer);

// The decimal language id in a text of at most 4 digits; 1 and *langId, or 0.
int qvLib_LANGIDFromText(LPCWSTR text, DWORD* langId);
// The language id in string 17 of the resource module; 1 or 0.
int qvLib_GetLANGID(HINSTANCE resourceModule, DWORD* langId);

// A new zeroed GlobalAlloc block of newSize holding the first min(oldSize, newSize) bytes of block;
// the old block is freed. NULL (the old block kept) when memory is short.
LPVOID MEMREALLOC(LPVOID block, DWORD oldSize, DWORD newSize);
