// Wrappers of the spooler's printer and driver queries: ask the size, allocate, ask again.
#pragma once

#include "platform/win/types.h"

// A new zero-filled GlobalAlloc block holding the answer of GetPrinterW / GetPrinterDriverW
// (default environment) at the level, or null. The caller frees it.
LPBYTE MyGetPrinter(HANDLE printer, DWORD level);
LPBYTE MyGetPrinterDriver(HANDLE printer, DWORD level);

// Frees a GlobalAlloc block when it is not null.
void ui_PropSheetDelete(LPVOID block);
