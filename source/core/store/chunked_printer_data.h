// Chunked printer-data values: a value too large for one printer-data entry is kept as a size value
// (REG_DWORD, name N + "Size") and pieces N1, N2, ... of at most 768 bytes (REG_BINARY).
// A save first stages the new record under "Pending" + N and commits it with its size value, so an
// interrupted save leaves either the old record or a committed new one that the next access finishes.
#pragma once

#include "platform/win/types.h"

enum PrinterRegKind : DWORD {
  kRegFontSubTable = 0,
  kRegSysTTFontList = 1,
  kRegPrinterData = 2,
  kRegUserSettingInfo = 3,
  kRegPaperMarginArray = 4,
};
inline constexpr DWORD kPrinterRegKinds = 5;

struct PrinterRegInfo {
  LPCWSTR sizeName;
  LPCWSTR valueName;
};
extern const PrinterRegInfo printerRegInfo[kPrinterRegKinds];

inline constexpr DWORD kChunkBytes = 768;
inline constexpr DWORD kMaxChunks = 99;

// Stores bytes as the chunked value of a kind. 0 for an unknown kind, 100 or more pieces, or a
// failed write.
BOOL qvSavePrinterDataToRegistry(HANDLE printer, const void* data, DWORD bytes, DWORD kind, DWORD reserved);

// Without a buffer: the stored byte count in *bytes (1 when there is a non-empty stored value).
// With a buffer of *bytes bytes (at least the stored count): the stored bytes at its beginning, the
// rest zero-filled; *bytes stays the size asked for.
BOOL qvGetPrinterDataFromRegistry(HANDLE printer, DWORD kind, void* buffer, DWORD* bytes);

// The same for a chunked value by name (the per-kind functions use these).
BOOL store_SaveChunked(HANDLE printer, LPCWSTR valueName, const void* data, DWORD bytes);
// A new GlobalAlloc block with the stored bytes (null for an empty value) and their count; 0 when
// nothing readable is stored.
BOOL store_LoadChunked(HANDLE printer, LPCWSTR valueName, BYTE** data, DWORD* bytes);

// Test seam: the printer-data writer the store calls (null puts SetPrinterDataW back).
using PrinterDataWriter = DWORD(WINAPI*)(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size);
void store_SetPrinterDataWriter(PrinterDataWriter writer);
