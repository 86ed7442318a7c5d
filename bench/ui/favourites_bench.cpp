// Times the printer variant's favourites: comparing the current settings with a favourite (target:
// under 1 ms) and opening a full favourites list into a sheet's work area (target: under 100 ms), on
// the colour model's printer in a driver sandbox.
#include "core/fields/cdm_handlers.h"
#include "driver_sandbox.h"
#include "favourites/fav_base.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_list.h"
#include "favourites/fav_store.h"
#include "platform/spool/spooler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class Env : public kvt::test::DriverSandbox {
 public:
  bool Open() {
    if (!Start()) return false;
    std::u16string name = kvt::test::kSandboxPrinter;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    return OpenPrinterW(name.data(), &printer, &all) &&
           cdm_SetDefaultDevmode(ddd, dm(), pd(), kvt::test::kSandboxPrinter);
  }
  void Close() {
    ClosePrinter(printer);
    TearDown();
  }
  KVTDEVMODE* current() { return reinterpret_cast<KVTDEVMODE*>(dm()); }
  using DriverTest::pd;
  HANDLE printer = nullptr;
};

void BM_CompareFavorite(benchmark::State& state) {
  Env env;
  if (!env.Open()) {
    state.SkipWithError("no sandbox");
    return;
  }
  std::vector<BYTE> other(reinterpret_cast<BYTE*>(env.current()),
                          reinterpret_cast<BYTE*>(env.current()) + kDevmodeLongSize);
  for (auto _ : state) benchmark::DoNotOptimize(ddm_CompFavoriteDevmode(env.current(), other.data(), env.pd()));
  env.Close();
}

void BM_OpenFullFavoriteList(benchmark::State& state) {
  Env env;
  if (!env.Open()) {
    state.SkipWithError("no sandbox");
    return;
  }
  const LONG capacity = fav_GetCapacity(env.ddd);
  std::vector<WORD> list(capacity + 1, 0);
  CreateCurrentUserBaseSel(env.printer, env.ddd, kvt::test::kSandboxPrinter, list.data(), capacity);
  const DWORD user = kFavoriteUser;
  LONG k = 0;
  while (list[k] != 0) ++k;
  for (; k < capacity; ++k) {
    const int index = CreateFavoriteIndex(list.data(), capacity);
    SaveCurrentUserUserSel(env.printer, env.ddd, index, env.current(), (u"User " + std::u16string(1, u'A' + k % 26)).c_str(),
                           u"comment", &user);
    list[k] = static_cast<WORD>(index);
  }
  SaveCurrentUserUserInfo(env.printer, env.ddd, list.data(), capacity);
  for (auto _ : state) {
    UserSelWorkArea* area = uiUedAllocUserSelWorkArea();
    benchmark::DoNotOptimize(fav_OpenFavoriteList(env.current(), env.pd(), env.ddd, env.printer, area));
    uiUedFreeUserSelWorkArea(&area);
  }
  state.counters["favourites"] = static_cast<double>(capacity);
  env.Close();
}

BENCHMARK(BM_CompareFavorite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFullFavoriteList)->Unit(benchmark::kMillisecond);

}  // namespace
