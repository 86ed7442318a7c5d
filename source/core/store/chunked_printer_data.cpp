#include "core/store/chunked_printer_data.h"

#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string>
#include <vector>

const PrinterRegInfo printerRegInfo[kPrinterRegKinds] = {
    {u"FontSubTableSize", u"FontSubTable"},
    {u"SysTTFontListSize", u"SysTTFontList"},
    {u"PrinterDataSize", u"PrinterData"},
    {u"UserSettingInfoSize", u"UserSettingInfo"},
    {u"PaperMarginArraySize", u"PaperMarginArray"},
};

namespace {

PrinterDataWriter g_writer = nullptr;

constexpr char16_t kPendingPrefix[] = u"Pending";

DWORD Write(HANDLE printer, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
  PrinterDataWriter writer = g_writer != nullptr ? g_writer : &SetPrinterDataW;
  return writer(printer, const_cast<LPWSTR>(name.c_str()), type, const_cast<LPBYTE>(data), size);
}

std::u16string SizeName(const std::u16string& base) { return base + u"Size"; }

std::u16string PieceName(const std::u16string& base, DWORD piece) {
  std::string digits = std::to_string(piece);
  return base + std::u16string(digits.begin(), digits.end());
}

DWORD PieceCount(DWORD bytes) { return bytes / kChunkBytes + (bytes % kChunkBytes != 0); }

// Compared as a byte count: rounding a size near 4 GB up to whole pieces would wrap to 0 pieces.
bool FitsPieceLimit(DWORD bytes) { return bytes <= kMaxChunks * kChunkBytes; }

// The stored byte count of a chunk set; false when its size value is missing or malformed.
bool ReadSize(HANDLE printer, const std::u16string& base, DWORD* bytes) {
  std::u16string name = SizeName(base);
  DWORD type = 0, needed = 0, value = 0;
  DWORD error = GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<LPBYTE>(&value), sizeof value, &needed);
  if (error != ERROR_SUCCESS || type != REG_DWORD || needed != sizeof value) return false;
  *bytes = value;
  return true;
}

// Every piece must hold exactly its share: a short or long piece belongs to another record.
bool ReadPieces(HANDLE printer, const std::u16string& base, BYTE* out, DWORD bytes) {
  for (DWORD piece = 1, done = 0; done < bytes; ++piece) {
    DWORD want = bytes - done < kChunkBytes ? bytes - done : kChunkBytes;
    std::u16string name = PieceName(base, piece);
    DWORD type = 0, needed = 0;
    DWORD error = GetPrinterDataW(printer, name.data(), &type, out + done, want, &needed);
    if (error != ERROR_SUCCESS || needed != want) return false;
    done += want;
  }
  return true;
}

bool ReadSet(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  DWORD bytes = 0;
  if (!ReadSize(printer, base, &bytes) || !FitsPieceLimit(bytes)) return false;
  data->assign(bytes, 0);
  return ReadPieces(printer, base, data->data(), bytes);
}

// Pieces first, the size value last: the size value commits the set.
bool WriteSet(HANDLE printer, const std::u16string& base, const BYTE* data, DWORD bytes) {
  for (DWORD piece = 1, done = 0; done < bytes; ++piece) {
    DWORD take = bytes - done < kChunkBytes ? bytes - done : kChunkBytes;
    if (Write(printer, PieceName(base, piece), REG_BINARY, data + done, take) != ERROR_SUCCESS) return false;
    done += take;
  }
  DWORD size = bytes;
  return Write(printer, SizeName(base), REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size) ==
         ERROR_SUCCESS;
}

bool DeleteValue(HANDLE printer, const std::u16string& name) {
  DWORD error = DeletePrinterDataW(printer, const_cast<LPWSTR>(name.c_str()));
  return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
}

// Drops a staged set, its size value (the commit mark) first.
void DeleteSet(HANDLE printer, const std::u16string& base, DWORD bytes) {
  if (!DeleteValue(printer, SizeName(base))) return;
  for (DWORD piece = 1; piece <= PieceCount(bytes); ++piece) DeleteValue(printer, PieceName(base, piece));
}

// Finishes a save that was interrupted after its staged copy was committed. false when the staged
// record could not be carried over (it stays committed and is what loads read).
bool FinishPendingSave(HANDLE printer, const std::u16string& base) {
  const std::u16string pending = kPendingPrefix + base;
  DWORD bytes = 0;
  if (!ReadSize(printer, pending, &bytes)) return true;
  std::vector<BYTE> staged;
  if (!ReadSet(printer, pending, &staged)) {
    // A committed stage whose pieces are gone cannot be used; the main record is untouched by it.
    return DeleteValue(printer, SizeName(pending));
  }
  if (!WriteSet(printer, base, staged.data(), bytes)) return false;
  DeleteSet(printer, pending, bytes);
  return true;
}

bool LoadValue(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  if (ReadSet(printer, kPendingPrefix + base, data)) {
    FinishPendingSave(printer, base);  // best effort: without write rights the stage keeps serving
    return true;
  }
  return ReadSet(printer, base, data);
}

}  // namespace

void store_SetPrinterDataWriter(PrinterDataWriter writer) { g_writer = writer; }

BOOL store_SaveChunked(HANDLE printer, LPCWSTR valueName, const void* data, DWORD bytes) {
  if (valueName == nullptr || (data == nullptr && bytes != 0)) return FALSE;
  if (!FitsPieceLimit(bytes)) return FALSE;
  const std::u16string base = valueName;
  const std::u16string pending = kPendingPrefix + base;
  if (!FinishPendingSave(printer, base)) return FALSE;
  if (!DeleteValue(printer, SizeName(pending))) return FALSE;
  const BYTE* bytesIn = static_cast<const BYTE*>(data);
  if (!WriteSet(printer, pending, bytesIn, bytes)) return FALSE;
  // From here on a load finds the new record, even when the copy below is cut short.
  if (!WriteSet(printer, base, bytesIn, bytes)) return FALSE;
  DeleteSet(printer, pending, bytes);
  return TRUE;
}

BOOL store_LoadChunked(HANDLE printer, LPCWSTR valueName, BYTE** data, DWORD* bytes) {
  if (valueName == nullptr || data == nullptr || bytes == nullptr) return FALSE;
  *data = nullptr;
  *bytes = 0;
  std::vector<BYTE> stored;
  if (!LoadValue(printer, valueName, &stored)) return FALSE;
  if (!stored.empty()) {
    *data = static_cast<BYTE*>(GlobalAlloc(GPTR, stored.size()));
    if (*data == nullptr) return FALSE;
    std::memcpy(*data, stored.data(), stored.size());
  }
  *bytes = static_cast<DWORD>(stored.size());
  return TRUE;
}

BOOL qvSavePrinterDataToRegistry(HANDLE printer, const void* data, DWORD bytes, DWORD kind, DWORD /*reserved*/) {
  if (kind >= kPrinterRegKinds) return FALSE;
  return store_SaveChunked(printer, printerRegInfo[kind].valueName, data, bytes);
}

BOOL qvGetPrinterDataFromRegistry(HANDLE printer, DWORD kind, void* buffer, DWORD* bytes) {
  if (kind >= kPrinterRegKinds || bytes == nullptr) return FALSE;
  std::vector<BYTE> stored;
  if (!LoadValue(printer, printerRegInfo[kind].valueName, &stored) || stored.empty()) return FALSE;
  const DWORD storedBytes = static_cast<DWORD>(stored.size());
  if (buffer == nullptr) {
    *bytes = storedBytes;
    return TRUE;
  }
  if (*bytes < storedBytes || !FitsPieceLimit(*bytes)) return FALSE;
  // Only the stored pieces are read: a longer buffer (an older, shorter record) keeps zeros behind them.
  std::memcpy(buffer, stored.data(), storedBytes);
  std::memset(static_cast<BYTE*>(buffer) + storedBytes, 0, *bytes - storedBytes);
  return TRUE;
}
