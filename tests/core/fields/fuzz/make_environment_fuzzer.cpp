// A printer's stored default devmode from outside: the bytes are installed as the colour model's
// printer's devmode and a job's environment is made from it (wNTc_MakeEnvironment), which brings the
// stored record to the current layout and applies the enforced pre-configured values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/make_environment.h"
#include "driver_sandbox.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"

namespace {

constexpr size_t kHeaderEnd = 72;  // dmSize and dmDriverExtra end here

kvt::test::DriverSandbox* g_sandbox = nullptr;
HANDLE g_printer = nullptr;

size_t Word(const std::vector<uint8_t>& b, size_t at) { return size_t{b[at]} | size_t{b[at + 1]} << 8; }

// The spooler keeps a devmode that holds at least what its own header gives; an empty input leaves
// the printer without one.
std::vector<uint8_t> AsStoredDevmode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> record(data, data + size);
  if (record.empty()) return record;
  record.resize(std::max(record.size(), kHeaderEnd));
  record.resize(std::max(record.size(), Word(record, 68) + Word(record, 70)));
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = new kvt::test::DriverSandbox;
  if (!g_sandbox->Start()) return 1;
  std::u16string name = kvt::test::kSandboxPrinter;
  return OpenPrinterW(name.data(), &g_printer, nullptr) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvt::spool::PrinterSetup setup;
  setup.name = kvt::test::kSandboxPrinter;
  setup.dataFile = kvt::test::kColorModel;
  setup.devmode = AsStoredDevmode(data, size);
  if (!kvt::spool::InstallPrinter(setup)) return 0;
  std::vector<BYTE> out(kDevmodeLongSize);
  DWORD outSize = kDevmodeShortSize;
  BOOL done = FALSE;
  if (PRINTER_INFO_2W* info = wNTc_MakeEnvironment(g_printer, g_sandbox->ddd, out.data(), &outSize, &done)) {
    GlobalFree(info);
  }
  return 0;
}
