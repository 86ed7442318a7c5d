// Times the examination of a stored form file before it is sent again (target: a file whose header is
// 1 MB of line feeds examined in under 50 ms), in a driver sandbox.
#include "docevent/form_reentry.h"
#include "driver_sandbox.h"
#include "platform/win/win32.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Env : public kvt::test::DriverSandbox {
 public:
  using DriverSandbox::TearDown;
};

void BM_FormFileHeaderOfLineFeeds(benchmark::State& state) {
  Env sandbox;
  if (!sandbox.Start()) {
    state.SkipWithError("the driver sandbox cannot be set up");
    return;
  }
  const std::string file = std::string(1 << 20, '\n') + "@PL> KVT\n" + "body" + "\x1b%-12345X@PJL EOJ\n";
  HANDLE handle = CreateFileW(u"C:\\form.zfd", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  FormFileInfo info;
  for (auto _ : state) {
    if (local_FormRent_GetFileInfo_NT(handle, &info) != 1) state.SkipWithError("the form file was not read");
    benchmark::DoNotOptimize(info);
  }
  CloseHandle(handle);
  sandbox.TearDown();
}
BENCHMARK(BM_FormFileHeaderOfLineFeeds)->Unit(benchmark::kMillisecond);

}  // namespace
