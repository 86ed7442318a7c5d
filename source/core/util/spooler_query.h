// Wrappers of the spooler's printer and driver queries: ask the size, allocate, ask again. The
// queries are bound by name from the spooler's client library on first use; a host or a test may
// install its own.
#pragma once

#include "platform/win/types.h"

using GetPrinterFunction = BOOL (*)(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
using GetPrinterDriverFunction = BOOL (*)(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                                          LPDWORD needed);

struct SpoolerQueries {
  GetPrinterFunction getPrinter;
  GetPrinterDriverFunction getPrinterDriver;
};

// Installs the queries; null goes back to the spooler's own.
void util_SetSpoolerQueries(const SpoolerQueries* queries);

// A new zero-filled GlobalAlloc block holding the answer of GetPrinterW / GetPrinterDriverW
// (default environment) at the level, or null. The caller frees it.
LPBYTE MyGetPrinter(HANDLE printer, DWORD level);
LPBYTE MyGetPrinterDriver(HANDLE printer, DWORD level);

// Frees a GlobalAlloc block when it is not null.
void ui_PropSheetDelete(LPVOID block);
