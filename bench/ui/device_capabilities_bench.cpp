// Times DrvDeviceCapabilities of kvtprnui per call, as an application's DeviceCapabilities reaches
// it: the paper list and the bin names of the colour model on a printer installed as the spooler
// installs it (target: at most 2 ms a call).
#include "core/devcaps/devcaps.h"
#include "ui_module_fixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Env : public kvt::test::UiModuleTest {
 public:
  void TestBody() override {}
  void Start() {
    SetUp();
    Load();
    printer_ = InstalledPrinter();
  }
  void Stop() { TearDown(); }
  DWORD Call(WORD capability, void* output) {
    std::u16string name = kvt::test::kUiPrinter;
    return ui_.deviceCapabilities(printer_, name.data(), capability, output, nullptr);
  }
};

void BM_DeviceCapabilities(benchmark::State& state, WORD capability, size_t slotBytes) {
  Env env;
  env.Start();
  const DWORD count = env.Call(capability, nullptr);
  std::vector<BYTE> output(static_cast<size_t>(count) * slotBytes + slotBytes);
  for (auto _ : state) benchmark::DoNotOptimize(env.Call(capability, output.data()));
  state.counters["entries"] = static_cast<double>(count);
  env.Stop();
}

BENCHMARK_CAPTURE(BM_DeviceCapabilities, papers, WORD{DC_PAPERS}, sizeof(WORD))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCapabilities, bin_names, WORD{DC_BINNAMES}, kCapBinNameChars * sizeof(WCHAR))
    ->Unit(benchmark::kMillisecond);

}  // namespace
