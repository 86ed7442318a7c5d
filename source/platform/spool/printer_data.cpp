// Printer data: the values under the printer's "PrinterDriverData" key.
#include "platform/spool/printer_store.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"

namespace {

using namespace kvt::spool;

// Opens the printer-data key of a handle; answers a Windows error code.
DWORD OpenDataKey(HANDLE printer, REGSAM access, HKEY* key) {
  auto handle = FindPrinter(printer);
  if (!handle) return ERROR_INVALID_HANDLE;
  // The name comes from the copy of the printer that the handle holds.
  std::u16string path = PrinterKeyPath(handle->printer.name) + u"\\PrinterDriverData";
  return static_cast<DWORD>(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key));
}

// Tests the rights the handle was opened with, so a later change of the printer's granted access
// does not affect it.
bool MayWrite(HANDLE printer) {
  auto handle = FindPrinter(printer);
  return handle && (handle->access & PRINTER_ACCESS_ADMINISTER) != 0;
}

}  // namespace

extern "C" DWORD WINAPI GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                                        LPDWORD needed) {
  if (needed == nullptr) return ERROR_INVALID_PARAMETER;
  *needed = 0;
  HKEY key = nullptr;
  if (DWORD error = OpenDataKey(printer, KEY_READ, &key); error != ERROR_SUCCESS) return error;
  DWORD bytes = 0;
  // Asks for type and size only, so the caller learns both even when its buffer turns out too
  // small.
  LONG result = RegQueryValueExW(key, valueName, nullptr, type, nullptr, &bytes);
  if (result == ERROR_SUCCESS) {
    *needed = bytes;
    // For a value of 12 bytes and a buffer of 8, needed becomes 12 and the data stays untouched.
    if (data == nullptr || size < bytes) {
      result = ERROR_MORE_DATA;
    } else {
      // The count still holds the value's size, which is known here to fit the caller's buffer.
      result = RegQueryValueExW(key, valueName, nullptr, type, data, &bytes);
    }
  }
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}

extern "C" DWORD WINAPI SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size) {
  // Checked apart from the rights because MayWrite is false for a bad handle too, which would then
  // be reported as denied access.
  if (!FindPrinter(printer)) return ERROR_INVALID_HANDLE;
  if (!MayWrite(printer)) return ERROR_ACCESS_DENIED;
  HKEY key = nullptr;
  // Opens but never creates the key; InstallPrinter makes it.
  if (DWORD error = OpenDataKey(printer, KEY_ALL_ACCESS, &key); error != ERROR_SUCCESS) return error;
  LONG result = RegSetValueExW(key, valueName, 0, type, data, size);
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}

extern "C" DWORD WINAPI DeletePrinterDataW(HANDLE printer, LPWSTR valueName) {
  if (!FindPrinter(printer)) return ERROR_INVALID_HANDLE;
  // Deleting needs the same administer right as setting.
  if (!MayWrite(printer)) return ERROR_ACCESS_DENIED;
  HKEY key = nullptr;
  if (DWORD error = OpenDataKey(printer, KEY_ALL_ACCESS, &key); error != ERROR_SUCCESS) return error;
  LONG result = RegDeleteValueW(key, valueName);
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}
