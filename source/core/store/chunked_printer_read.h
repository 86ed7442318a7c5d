// The reading side of chunked printer-data values, shared by the user-mode store and the kernel
// build's read-only store; each build brings its own printer-data reader and store_LoadValue.
#pragma once

#include <string>
#include <vector>

#include "core/store/chunked_printer_data.h"

// GetPrinterDataW in user mode, EngGetPrinterData in the kernel build.
using PrinterDataReader = DWORD (*)(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                                    LPDWORD needed);

// The names of a chunk set's size value and of its piece `piece` (counted from 1).
std::u16string store_SizeName(const std::u16string& base);
std::u16string store_PieceName(const std::u16string& base, DWORD piece);

// Whether a chunk set of `bytes` bytes fits the piece limit.
bool store_FitsPieceLimit(DWORD bytes);

// The stored byte count of a chunk set; false when its size value is missing or malformed.
bool store_ReadChunkSize(PrinterDataReader read, HANDLE printer, const std::u16string& base, DWORD* bytes);
// A whole chunk set; false when its size value is unusable or beyond the limit, or a piece is not
// exactly its share.
bool store_ReadChunkSet(PrinterDataReader read, HANDLE printer, const std::u16string& base, std::vector<BYTE>* data);

// The newest record of a chunked value (a staged save before the main record); defined by each build.
bool store_LoadValue(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data);

// The stored printer-data record at the beginning of a zero-filled buffer of at least
// kPrinterDataSize bytes, so an older, shorter record reads as one with its newer items zero.
bool store_ReadPrinterDataRecord(HANDLE printer, std::vector<BYTE>* record);

// qvGetPrinterDataFromRegistry's answer from a loaded, non-empty record: its count without a buffer,
// else the record at the start of the buffer and zeros behind it; 0 when the buffer is too small.
BOOL store_CopyLoaded(const std::vector<BYTE>& stored, void* buffer, DWORD* bytes);
