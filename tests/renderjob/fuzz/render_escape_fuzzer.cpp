// kvtrender's escapes from an application: each input is a run of escapes {u8 code choice, u16 input
// size, u16 output size, input bytes} sent through DrvEscape on a freshly enabled PDEV with a started
// document (input and output buffers hold exactly the sizes given), after which the document ends.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/win/sandbox.h"
#include "sandbox_printer.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/escape/escape_entry.h"

namespace {

// Every escape kvtrender knows, the query, the application gate and one it does not know.
constexpr ULONG kCodes[] = {SETCOPYCOUNT, QUERYESCSUPPORT, 0x1071, 0x5001, 0x5002, 0x5003, 0x5004, 0x5005,
                            0x5006, 0x5007, 0x5008, 0x5009, 0x500A, 0x500B, 0x5010, 0x5020, 0x5021, 0x5023,
                            0x5024, 0x5025, 0x5028, 0x5029, 0x502A, 0x502B, 0x502C, 0x502D, 0x502E, 0x502F,
                            0x5030, 0x5031, 0x5099};
constexpr int kMostEscapes = 16;

kvt::print::SandboxPrinter g_printer;

HDEV Device() { return reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x44)); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// kvtrender and the printer set-up each carry their own copy of the data core.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char root[] = "/tmp/kvt-escape-fuzz-XXXXXX";
  if (mkdtemp(root) == nullptr) return 1;
  kvt::sandbox::SetRoot(root);
  std::string error;
  if (!kvt::print::InstallSandboxPrinter({}, &g_printer, &error)) return 1;
  kvt::engine::Reset();
  kvt::engine::BindDevice(Device(), g_printer.handle);
  DRVENABLEDATA enable{};
  return DrvEnableDriver(DDI_DRIVER_VERSION_NT4, sizeof(enable), &enable) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> devmode = g_printer.devmode;
  ULONG gdiInfo[66] = {};
  BYTE devInfo[296] = {};
  DHPDEV pdev = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof(gdiInfo),
                              gdiInfo, sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), Device(), nullptr,
                              g_printer.handle);
  if (pdev == nullptr) return 0;
  SURFOBJ surface{};
  surface.dhpdev = pdev;
  surface.iType = STYPE_DEVICE;
  std::u16string name = u"fuzz";
  const BOOL started = DrvStartDoc(&surface, name.data(), 1);
  for (int n = 0; n < kMostEscapes && size >= 5; ++n) {
    const ULONG code = kCodes[data[0] % std::size(kCodes)];
    const size_t inSize = std::min<size_t>(U16(data + 1), size - 5);
    std::vector<BYTE> in(data + 5, data + 5 + inSize), out(U16(data + 3));
    DrvEscape(&surface, code, static_cast<ULONG>(in.size()), in.empty() ? nullptr : in.data(),
              static_cast<ULONG>(out.size()), out.empty() ? nullptr : out.data());
    data += 5 + inSize, size -= 5 + inSize;
  }
  if (started) DrvEndDoc(&surface, 0);
  DrvDisablePDEV(pdev);
  return 0;
}
