// The chunked printer-data values as kvtrender reads them: through the engine's printer-data service
// on the printer handle the engine gave. The kernel build never stores printer data.
#include <cstring>
#include <string>
#include <vector>

#include "core/store/chunked_printer_data.h"
#include "platform/engine/engine_module.h"
#include "platform/win/win32.h"

const PrinterRegInfo printerRegInfo[kPrinterRegKinds] = {
    {u"FontSubTableSize", u"FontSubTable"},
    {u"SysTTFontListSize", u"SysTTFontList"},
    {u"PrinterDataSize", u"PrinterData"},
    {u"UserSettingInfoSize", u"UserSettingInfo"},
    {u"PaperMarginArraySize", u"PaperMarginArray"},
};

namespace {

constexpr char16_t kPendingPrefix[] = u"Pending";

DWORD ReadValue(HANDLE printer, std::u16string name, DWORD* type, BYTE* data, DWORD size, DWORD* needed) {
  return EngGetPrinterData(printer, name.data(), type, data, size, needed);
}

bool ReadSize(HANDLE printer, const std::u16string& base, DWORD* bytes) {
  DWORD type = 0, needed = 0, value = 0;
  const DWORD error = ReadValue(printer, base + u"Size", &type, reinterpret_cast<BYTE*>(&value), sizeof value, &needed);
  if (error != ERROR_SUCCESS || type != REG_DWORD || needed != sizeof value) return false;
  *bytes = value;
  return true;
}

// Every piece must hold exactly its share: a short or long piece belongs to another record.
bool ReadPieces(HANDLE printer, const std::u16string& base, BYTE* out, DWORD bytes) {
  for (DWORD piece = 1, done = 0; done < bytes; ++piece) {
    const DWORD want = bytes - done < kChunkBytes ? bytes - done : kChunkBytes;
    const std::string digits = std::to_string(piece);
    DWORD type = 0, needed = 0;
    const DWORD error =
        ReadValue(printer, base + std::u16string(digits.begin(), digits.end()), &type, out + done, want, &needed);
    if (error != ERROR_SUCCESS || needed != want) return false;
    done += want;
  }
  return true;
}

bool ReadSet(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  DWORD bytes = 0;
  // Compared as a byte count: rounding a size near 4 GB up to whole pieces would wrap to 0 pieces.
  if (!ReadSize(printer, base, &bytes) || bytes > kMaxChunks * kChunkBytes) return false;
  data->assign(bytes, 0);
  return ReadPieces(printer, base, data->data(), bytes);
}

// A save the user-mode side staged but did not finish is the newest record.
bool LoadValue(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  return ReadSet(printer, kPendingPrefix + base, data) || ReadSet(printer, base, data);
}

}  // namespace

void store_SetPrinterDataWriter(PrinterDataWriter) {}

BOOL store_SaveChunked(HANDLE, LPCWSTR, const void*, DWORD) { return FALSE; }

BOOL qvSavePrinterDataToRegistry(HANDLE, const void*, DWORD, DWORD, DWORD) { return FALSE; }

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

BOOL qvGetPrinterDataFromRegistry(HANDLE printer, DWORD kind, void* buffer, DWORD* bytes) {
  if (kind >= kPrinterRegKinds || bytes == nullptr) return FALSE;
  std::vector<BYTE> stored;
  if (!LoadValue(printer, printerRegInfo[kind].valueName, &stored) || stored.empty()) return FALSE;
  const DWORD storedBytes = static_cast<DWORD>(stored.size());
  if (buffer == nullptr) {
    *bytes = storedBytes;
    return TRUE;
  }
  if (*bytes < storedBytes) return FALSE;
  std::memcpy(buffer, stored.data(), storedBytes);
  std::memset(static_cast<BYTE*>(buffer) + storedBytes, 0, *bytes - storedBytes);
  return TRUE;
}
