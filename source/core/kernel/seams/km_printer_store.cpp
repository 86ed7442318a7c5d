// The chunked printer-data values as kvtrender reads them: through the engine's printer-data service
// on the printer handle the engine gave. The kernel build never stores printer data.
#include <string>
#include <vector>

#include "core/store/chunked_printer_data.h"
#include "core/store/chunked_printer_read.h"
#include "platform/engine/engine_module.h"
#include "platform/win/win32.h"

namespace {

constexpr char16_t kPendingPrefix[] = u"Pending";

bool ReadSet(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  return store_ReadChunkSet(&EngGetPrinterData, printer, base, data);
}

}  // namespace

// A save the user-mode side staged but did not finish is the newest record.
bool store_LoadValue(HANDLE printer, const std::u16string& base, std::vector<BYTE>* data) {
  return ReadSet(printer, kPendingPrefix + base, data) || ReadSet(printer, base, data);
}

void store_SetPrinterDataWriter(PrinterDataWriter) {}

BOOL store_SaveChunked(HANDLE, LPCWSTR, const void*, DWORD) { return FALSE; }

BOOL qvSavePrinterDataToRegistry(HANDLE, const void*, DWORD, DWORD, DWORD) { return FALSE; }

BOOL qvGetPrinterDataFromRegistry(HANDLE printer, DWORD kind, void* buffer, DWORD* bytes) {
  if (kind >= kPrinterRegKinds || bytes == nullptr) return FALSE;
  std::vector<BYTE> stored;
  if (!store_LoadValue(printer, printerRegInfo[kind].valueName, &stored) || stored.empty()) return FALSE;
  return store_CopyLoaded(stored, buffer, bytes);
}
