// The printer channel of the kernel build: the handle the engine gave, written with EngWritePrinter.
#pragma once

#include "platform/win/types.h"

HANDLE drvio_printer_open(HANDLE printer);
BOOL drvio_printer_close(HANDLE channel);
// Null channel or data: 0; size 0: 1 with nothing written; else one EngWritePrinter call.
BOOL drvio_printer_write(HANDLE channel, const void* data, DWORD size, DWORD* written);
