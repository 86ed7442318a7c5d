// Times the printer variant's favourites: comparing the current settings with a favourite (target:
// under 1 ms), opening a full favourites list into a sheet's work area (target: under 100 ms) and
// filling the edit dialog's settings tree for a favourite, on the colour model's printer in a
// driver sandbox.
#include "core/fields/cdm_handlers.h"
#include "driver_sandbox.h"
#include "favourites/fav_base.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_list.h"
#include "favourites/fav_store.h"
#include "favourites/fav_tree.h"
#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "platform/spool/spooler.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Runs three favourites operations against real driver data, each benchmark in a sandbox of its
// own that is opened before the timed loop and closed after it. Env supplies the printer handle
// and a devmode set to the printer's defaults. The benchmarks derive their input from that
// devmode: an equal copy to compare, entries to fill the list with, or a changed copy whose
// differences the tree shows.
constexpr LONG kTree = 1759;

class Env : public kvt::test::DriverSandbox {
 public:
  // The order matters: the sandbox has to be up before the printer can be opened, and the defaults
  // are set only once the handle is there. A false return at a step skips the ones after it.
  bool Open() {
    if (!Start()) return false;
    std::u16string name = kvt::test::kSandboxPrinter;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    return OpenPrinterW(name.data(), &printer, &all) &&
           cdm_SetDefaultDevmode(ddd, dm(), pd(), kvt::test::kSandboxPrinter);
  }
  // The handle is closed while the sandbox that holds its printer still stands.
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
  // The copy has the same bytes as the current settings, so the timed case is a comparison of
  // equal devmodes.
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
  // The extra slot keeps a zero after the last entry even when all capacity slots are filled; the
  // scan for the end of the list depends on it.
  std::vector<WORD> list(capacity + 1, 0);
  CreateCurrentUserBaseSel(env.printer, env.ddd, kvt::test::kSandboxPrinter, list.data(), capacity);
  const DWORD user = kFavoriteUser;
  // k becomes the number of entries the base selection put in the list, and the loop below fills
  // only the slots after them.
  LONG k = 0;
  while (list[k] != 0) ++k;
  for (; k < capacity; ++k) {
    // The index is chosen from the list as it stands, so each one is stored there before the next
    // is requested.
    const int index = CreateFavoriteIndex(list.data(), capacity);
    SaveCurrentUserUserSel(env.printer, env.ddd, index, env.current(), (u"User " + std::u16string(1, u'A' + k % 26)).c_str(),
                           u"comment", &user);
    list[k] = static_cast<WORD>(index);
  }
  SaveCurrentUserUserInfo(env.printer, env.ddd, list.data(), capacity);
  for (auto _ : state) {
    // The work area is allocated and freed in each iteration, so both are part of the measured
    // time.
    UserSelWorkArea* area = uiUedAllocUserSelWorkArea();
    benchmark::DoNotOptimize(fav_OpenFavoriteList(env.current(), env.pd(), env.ddd, env.printer, area));
    uiUedFreeUserSelWorkArea(&area);
  }
  state.counters["favourites"] = static_cast<double>(capacity);
  env.Close();
}

BENCHMARK(BM_CompareFavorite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFullFavoriteList)->Unit(benchmark::kMillisecond);


// Fills the settings tree of the edit dialog for a favourite that shows every kind of branch: a
// job type and a poster/booklet list chosen by value, a stamp, and differences expanded up the tree.
void BM_FillSettingsTree(benchmark::State& state) {
  Env env;
  if (!env.Open()) {
    state.SkipWithError("no sandbox");
    return;
  }
  // The changes go into a copy, so the current settings keep their defaults and the two differ
  // where the tree is to show it.
  std::vector<BYTE> favourite(reinterpret_cast<BYTE*>(env.current()),
                              reinterpret_cast<BYTE*>(env.current()) + kDevmodeLongSize);
  auto* devmode = reinterpret_cast<KVTDEVMODE*>(favourite.data());
  // The setters below read only the first one or two bytes of these DWORDs, which on a
  // little-endian machine hold the whole small value.
  const DWORD landscape = 2, copies = 5, secure = 1, booklet = 2;
  LPCWSTR stamp = u"Draft";
  ddm_SetValue(0x0007, devmode, env.pd(), DdmTypeI16, 2, &landscape);
  ddm_SetValue(0x000C, devmode, env.pd(), DdmTypeI16, 2, &copies);
  ddm_SetValue(0x014E, devmode, env.pd(), DdmTypeByte, 1, &secure);
  ddm_SetValue(0x0141, devmode, env.pd(), DdmTypeByte, 1, &booklet);
  // 12 is the size in bytes of "Draft" with its terminator, 6 characters of 2 bytes. The argument
  // is the address of the pointer, not of the text.
  ddm_SetValue(0x0129, devmode, env.pd(), DdmTypeWStr, 12, &stamp);
  HWND parent = CreateWindowExW(0, WC_STATICW, u"", 0, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
  // A child window carries its control ID in the menu parameter; the fill and the line count both
  // find the tree by it.
  CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD, 0, 0, 300, 400, parent,
                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kTree)), nullptr, nullptr);
  const FavTreeContext context{resource_get_hInstance(), env.ddd, devmode, env.current(), env.pd(), 0, false};
  for (auto _ : state) benchmark::DoNotOptimize(uiDispFavoriteTree(parent, kTree, context));
  state.counters["lines"] = static_cast<double>(
      SendDlgItemMessageW(parent, kTree, TVM_GETCOUNT, 0, 0));
  // Destroying the parent destroys the tree control with it.
  DestroyWindow(parent);
  env.Close();
}

BENCHMARK(BM_FillSettingsTree)->Unit(benchmark::kMillisecond);

}  // namespace
