// Low-level access of the output channel: files over the Windows file API and the printer through
// WritePrinter. Booleans are non-zero on success; file positions are -1 on failure.
#pragma once

#include "platform/win/handle.h"
#include "platform/win/types.h"

inline constexpr DWORD kPrinterWritePiece = 1000000;  // WritePrinter never gets more per call
#define kDrvioNoFile INVALID_HANDLE_VALUE  // no file open

// Mode bit 0: create always (truncate), else open always; bit 1: read only; bit 2: no link on the path
// is followed (a link fails the open).
HANDLE drvio_file_open(LPCWSTR path, DWORD mode);
BOOL drvio_file_close(HANDLE file);
BOOL drvio_file_read(HANDLE file, void* buffer, DWORD count, DWORD* done);
BOOL drvio_file_write(HANDLE file, const void* buffer, DWORD count, DWORD* done);
LONG drvio_file_seekSet(HANDLE file, LONG distance);
LONG drvio_file_seekLast(HANDLE file, LONG distance);

// Writes in pieces of at most kPrinterWritePiece bytes. A failed piece, or a short one, fails the whole
// write with *done 0: a short WritePrinter is never counted as success.
BOOL drvio_printer_write(HANDLE printer, const void* buffer, DWORD count, DWORD* done);

// A RAW job of its own on the printer of the job's handle (read back by name): opened, document and
// page started. NULL when any step fails (nothing stays open).
HANDLE drvio_printer_force_open(HANDLE jobPrinter, LPCWSTR documentName);
// Ends the page and the document and closes the printer; true only when all three succeed.
BOOL drvio_printer_force_close(HANDLE printer);
