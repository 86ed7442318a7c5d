// "SPLUserModePrinterDriver": the printer-data value that names the spooler-side module of a printer.
#pragma once

#include "platform/win/types.h"

// A new reader block (freed with dddFreeBlock) naming the device description's companion file of kind 2, or null.
LPWSTR MakeUMDllName(HANDLE printer);
// Opens the printer by name with full access and writes the value (REG_SZ with its NUL).
BOOL SetSPLUMName(HANDLE printer);
// 1 when the value exists and is not empty.
BOOL store_HasSPLUMName(HANDLE printer);
// With flags bit 3: 8 after two warning boxes when the value is missing, empty or unreadable; else 0.
// The texts come from the resource module given.
int CheckRegistryData(HANDLE printer, HINSTANCE resources, DWORD flags, DWORD reserved);
// 1 when the handle is given and either flags bit 3 is clear or the value could be written.
BOOL ValidateRegistryData(HANDLE printer, DWORD flags);
