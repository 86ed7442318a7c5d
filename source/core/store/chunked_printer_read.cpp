/*
 * Puts a value that is split over several printer-data entries back together in one byte vector.
 * The size value is read and bounded first, then the pieces are fetched in order through the
 * reader passed in. Loads by name or by kind go through store_LoadValue, which picks the set to
 * read; the helpers here then hand the bytes out as a heap block or in the caller's buffer.
 */
#include "core/store/chunked_printer_read.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/win/win32.h"

#include <cstring>

// Indexed by PrinterRegKind, so the rows must stay in the order of that enum.
const PrinterRegInfo printerRegInfo[kPrinterRegKinds] = {
    {u"FontSubTableSize", u"FontSubTable"},
    {u"SysTTFontListSize", u"SysTTFontList"},
    {u"PrinterDataSize", u"PrinterData"},
    {u"UserSettingInfoSize", u"UserSettingInfo"},
    {u"PaperMarginArraySize", u"PaperMarginArray"},
};

namespace {

// Every piece must hold exactly its share: a short or long piece belongs to another record.
bool ReadPieces(PrinterDataReader read, HANDLE printer, const std::u16string& base, BYTE* out, DWORD bytes) {
  for (DWORD piece = 1, done = 0; done < bytes; ++piece) {
    // The last piece takes the remainder: 4460 bytes are five pieces of 768 and a sixth of 620.
    DWORD want = bytes - done < kChunkBytes ? bytes - done : kChunkBytes;
    std::u16string name = store_PieceName(base, piece);
    DWORD type = 0, needed = 0;
    DWORD error = read(printer, name.data(), &type, out + done, want, &needed);
    if (error != ERROR_SUCCESS || needed != want) return false;
    done += want;
  }
  return true;
}

}  // namespace

std::u16string store_SizeName(const std::u16string& base) { return base + u"Size"; }

std::u16string store_PieceName(const std::u16string& base, DWORD piece) {
  std::string digits = std::to_string(piece);
  return base + std::u16string(digits.begin(), digits.end());
}

// Compared as a byte count: rounding a size near 4 GB up to whole pieces would wrap to 0 pieces.
bool store_FitsPieceLimit(DWORD bytes) { return bytes <= kMaxChunks * kChunkBytes; }

bool store_ReadChunkSize(PrinterDataReader read, HANDLE printer, const std::u16string& base, DWORD* bytes) {
  std::u16string name = store_SizeName(base);
  DWORD type = 0, needed = 0, value = 0;
  DWORD error = read(printer, name.data(), &type, reinterpret_cast<LPBYTE>(&value), sizeof value, &needed);
  if (error != ERROR_SUCCESS || type != REG_DWORD || needed != sizeof value) return false;
  *bytes = value;
  return true;
}

bool store_ReadChunkSet(PrinterDataReader read, HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  DWORD bytes = 0;
  // The limit is checked before the vector is sized, so a damaged size value cannot ask for more
  // than 99 * 768 = 76032 bytes. When a piece fails, the vector is left partly filled and must not
  // be used.
  if (!store_ReadChunkSize(read, printer, base, &bytes) || !store_FitsPieceLimit(bytes)) return false;
  data->assign(bytes, 0);
  return ReadPieces(read, printer, base, data->data(), bytes);
}

BOOL store_LoadChunked(HANDLE printer, LPCWSTR valueName, BYTE** data, DWORD* bytes) {
  if (valueName == nullptr || data == nullptr || bytes == nullptr) return FALSE;
  *data = nullptr;
  *bytes = 0;
  std::vector<BYTE> stored;
  if (!store_LoadValue(printer, valueName, &stored)) return FALSE;
  // An empty value is a success with a null block and a count of 0; otherwise the caller owns the
  // block and releases it with GlobalFree.
  if (!stored.empty()) {
    *data = static_cast<BYTE*>(GlobalAlloc(GPTR, stored.size()));
    if (*data == nullptr) return FALSE;
    std::memcpy(*data, stored.data(), stored.size());
  }
  *bytes = static_cast<DWORD>(stored.size());
  return TRUE;
}

BOOL store_CopyLoaded(const std::vector<BYTE>& stored, void* buffer, DWORD* bytes) {
  const DWORD storedBytes = static_cast<DWORD>(stored.size());
  if (buffer == nullptr) {
    *bytes = storedBytes;
    return TRUE;
  }
  if (*bytes < storedBytes) return FALSE;
  // Only the stored pieces are read: a longer buffer (an older, shorter record) keeps zeros behind them.
  std::memcpy(buffer, stored.data(), storedBytes);
  std::memset(static_cast<BYTE*>(buffer) + storedBytes, 0, *bytes - storedBytes);
  return TRUE;
}

bool store_ReadPrinterDataRecord(HANDLE printer, std::vector<BYTE>* record) {
  DWORD bytes = 0;
  if (!qvGetPrinterDataFromRegistry(printer, kRegPrinterData, nullptr, &bytes)) return false;
  // A 4000-byte record gets a 4460-byte buffer ending in 460 zeros, while a longer record keeps
  // its full length. The second call fails if the stored record has outgrown this buffer since the
  // first.
  record->assign(bytes > kPrinterDataSize ? bytes : kPrinterDataSize, 0);
  bytes = static_cast<DWORD>(record->size());
  return qvGetPrinterDataFromRegistry(printer, kRegPrinterData, record->data(), &bytes);
}
