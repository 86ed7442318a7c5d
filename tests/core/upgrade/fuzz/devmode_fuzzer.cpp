// Devmodes and printer data from outside, one conversion per input, chosen by its first byte: the
// rest of the bytes as a stored devmode (CommonConvertDevmode, which the environment of a printer's job
// runs its stored devmode through), as a devmode an application hands in (cdm_ModifyDevmode under
// either check operation), or as stored printer data (CommonConvertPrinterData), on the colour
// model's printer in a sandbox made once. One conversion an input keeps each run short: the two
// conversions that build the model's defaults cost most of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"
#include "core/upgrade/devmode_upgrade.h"
#include "core/upgrade/printer_data_upgrade.h"
#include "driver_sandbox.h"

namespace {

constexpr const char16_t* kPrinter = kvt::test::kSandboxPrinter;
constexpr DWORD kHeaderEnd = 72;  // dmSize and dmDriverExtra end here

kvt::test::DriverSandbox* g_sandbox = nullptr;
// The model's defaults, made once: an incoming devmode is merged into a copy of them.
std::vector<BYTE> g_defaults(kDevmodeLongSize), g_printerData(kPrinterDataSize);

WORD Word(const std::vector<BYTE>& b, size_t at) { return static_cast<WORD>(b[at] | b[at + 1] << 8); }

// The input as a record that holds at least what its own header gives (a devmode is read within the
// size its header states, so a shorter buffer would only show the caller's fault).
std::vector<BYTE> AsRecord(const uint8_t* data, size_t size) {
  std::vector<BYTE> record(data, data + size);
  record.resize(std::max<size_t>(record.size(), kHeaderEnd));
  record.resize(std::max<size_t>(record.size(), size_t{Word(record, 68)} + Word(record, 70)));
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = new kvt::test::DriverSandbox;
  return g_sandbox->Start() && cdm_SetDefaultDevmode(g_sandbox->ddd, g_defaults.data(), g_printerData.data(), kPrinter)
             ? 0
             : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t conversion = data[0] % 4;
  ++data, --size;
  CdddHandle* ddd = g_sandbox->ddd;
  if (conversion == 3) {
    std::vector<BYTE> stored(kPrinterDataSize), converted(kPrinterDataSize);
    std::memcpy(stored.data(), data, std::min<size_t>(size, kPrinterDataSize));
    CommonConvertPrinterData(stored.data(), converted.data(), ddd);
    return 0;
  }
  const std::vector<BYTE> record = AsRecord(data, size);
  if (conversion == 0) {
    std::vector<BYTE> out(kDevmodeLongSize);
    DWORD outSize = kDevmodeShortSize;
    CommonConvertDevmode(kPrinter, ddd, record.data(), out.data(), &outSize, CDM_CONVERT);
    return 0;
  }
  std::vector<BYTE> driver = g_defaults, printerData = g_printerData;
  cdm_ModifyDevmode(ddd, reinterpret_cast<KVTDEVMODE*>(driver.data()), record.data(), printerData.data(), nullptr,
                    conversion == 1 ? kCdmOpCheck : kCdmOpCheckCaps);
  return 0;
}
