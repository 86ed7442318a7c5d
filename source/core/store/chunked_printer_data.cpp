#include "core/store/chunked_printer_data.h"

#include "core/store/chunked_printer_read.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <string>
#include <vector>

namespace {

PrinterDataWriter g_writer = nullptr;

constexpr char16_t kPendingPrefix[] = u"Pending";

DWORD Write(HANDLE printer, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
  PrinterDataWriter writer = g_writer != nullptr ? g_writer : &SetPrinterDataW;
  return writer(printer, const_cast<LPWSTR>(name.c_str()), type, const_cast<LPBYTE>(data), size);
}

DWORD PieceCount(DWORD bytes) { return bytes / kChunkBytes + (bytes % kChunkBytes != 0); }

// A chunk set as the spooler holds it.
bool ReadSet(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  return store_ReadChunkSet(&GetPrinterDataW, printer, base, data);
}

// Pieces first, the size value last: the size value commits the set.
bool WriteSet(HANDLE printer, const std::u16string& base, const BYTE* data, DWORD bytes) {
  for (DWORD piece = 1, done = 0; done < bytes; ++piece) {
    DWORD take = bytes - done < kChunkBytes ? bytes - done : kChunkBytes;
    if (Write(printer, store_PieceName(base, piece), REG_BINARY, data + done, take) != ERROR_SUCCESS) return false;
    done += take;
  }
  DWORD size = bytes;
  return Write(printer, store_SizeName(base), REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size) ==
         ERROR_SUCCESS;
}

bool DeleteValue(HANDLE printer, const std::u16string& name) {
  DWORD error = DeletePrinterDataW(printer, const_cast<LPWSTR>(name.c_str()));
  return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
}

// Drops a staged set, its size value (the commit mark) first.
void DeleteSet(HANDLE printer, const std::u16string& base, DWORD bytes) {
  if (!DeleteValue(printer, store_SizeName(base))) return;
  for (DWORD piece = 1; piece <= PieceCount(bytes); ++piece) DeleteValue(printer, store_PieceName(base, piece));
}

// Finishes a save that was interrupted after its staged copy was committed. false when the staged
// record could not be carried over (it stays committed and is what loads read).
bool FinishPendingSave(HANDLE printer, const std::u16string& base) {
  const std::u16string pending = kPendingPrefix + base;
  DWORD bytes = 0;
  if (!store_ReadChunkSize(&GetPrinterDataW, printer, pending, &bytes)) return true;
  std::vector<BYTE> staged;
  if (!ReadSet(printer, pending, &staged)) {
    // A committed stage whose pieces are gone cannot be used; the main record is untouched by it.
    return DeleteValue(printer, store_SizeName(pending));
  }
  if (!WriteSet(printer, base, staged.data(), bytes)) return false;
  DeleteSet(printer, pending, bytes);
  return true;
}

}  // namespace

bool store_LoadValue(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  if (ReadSet(printer, kPendingPrefix + base, data)) {
    FinishPendingSave(printer, base);  // best effort: without write rights the stage keeps serving
    return true;
  }
  return ReadSet(printer, base, data);
}

void store_SetPrinterDataWriter(PrinterDataWriter writer) { g_writer = writer; }

BOOL store_SaveChunked(HANDLE printer, LPCWSTR valueName, const void* data, DWORD bytes) {
  if (valueName == nullptr || (data == nullptr && bytes != 0)) return FALSE;
  if (!store_FitsPieceLimit(bytes)) return FALSE;
  const std::u16string base = valueName;
  const std::u16string pending = kPendingPrefix + base;
  if (!FinishPendingSave(printer, base)) return FALSE;
  if (!DeleteValue(printer, store_SizeName(pending))) return FALSE;
  const BYTE* bytesIn = static_cast<const BYTE*>(data);
  if (!WriteSet(printer, pending, bytesIn, bytes)) return FALSE;
  // From here on a load finds the new record, even when the copy below is cut short.
  if (!WriteSet(printer, base, bytesIn, bytes)) return FALSE;
  DeleteSet(printer, pending, bytes);
  return TRUE;
}

BOOL qvSavePrinterDataToRegistry(HANDLE printer, const void* data, DWORD bytes, DWORD kind, DWORD /*reserved*/) {
  if (kind >= kPrinterRegKinds) return FALSE;
  return store_SaveChunked(printer, printerRegInfo[kind].valueName, data, bytes);
}

BOOL qvGetPrinterDataFromRegistry(HANDLE printer, DWORD kind, void* buffer, DWORD* bytes) {
  if (kind >= kPrinterRegKinds || bytes == nullptr) return FALSE;
  std::vector<BYTE> stored;
  if (!store_LoadValue(printer, printerRegInfo[kind].valueName, &stored) || stored.empty()) return FALSE;
  // A buffer larger than any record the store can hold is refused.
  if (buffer != nullptr && !store_FitsPieceLimit(*bytes)) return FALSE;
  return store_CopyLoaded(stored, buffer, bytes);
}
