// Document-property files from arbitrary bytes, loaded through the non-device data store of the
// colour model's printer (the file is one of the driver's own temporary files, as the store asks).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/nondev/nondev_store.h"
#include "core/tempreg/driver_temp_path.h"
#include "driver_sandbox.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

namespace {

kvt::test::DriverSandbox* g_sandbox = nullptr;
HANDLE g_printer = nullptr;
WCHAR g_path[MAX_PATH] = {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = new kvt::test::DriverSandbox;
  if (!g_sandbox->Start()) return 1;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  std::u16string name = kvt::test::kSandboxPrinter;
  return OpenPrinterW(name.data(), &g_printer, &all) && drvtmp_CreateFile(g_path) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HANDLE file = CreateFileW(g_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  for (bool wantFax : {true, false}) {
    BYTE* fax = nullptr;
    BYTE* settings = nullptr;
    DWORD settingsBytes = 0;
    NONDEVDAT nonDev{};
    nonDev_LoadNonDevDat(g_printer, g_sandbox->ddd, g_path, wantFax ? &fax : nullptr, &nonDev, &settings,
                         &settingsBytes);
    if (fax != nullptr) GlobalFree(fax);
    if (settings != nullptr) GlobalFree(settings);
  }
  return 0;
}
