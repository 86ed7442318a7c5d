// Times the constraint engine over every choice of the colour model's items, the all-items pass of the
// defaults button and a device-capability paper query, in a sandbox printer set up as the tests do.
#include "constraint_fixture.h"
#include "core/constraint/const_all_items.h"
#include "core/ddd/ddd_id_index.h"
#include "core/devcaps/devcaps.h"
#include "core/util/resource_service.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

class Env : public constraint_test::ConstraintTest {
 public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  using ConstraintTest::AddPrinter;
  using ConstraintTest::dm;
  using ConstraintTest::handle_;
  using ConstraintTest::Open;
  using ConstraintTest::pd;
};

// Every choice of every document item, evaluated as the property pages do on opening.
void BM_EvaluateEveryChoice(benchmark::State& state) {
  Env env;
  env.Start();
  CdddHandle* ddd = env.Open(constraint_test::ColorSource());
  struct Choice {
    DDMID id;
    WORD type;
    DWORD value;
  };
  std::vector<Choice> choices;
  const DDMID items[] = {0x0007, 0x0008, 0x000D, 0x0010, 0x010E, 0x0140, 0x0155, 0x0108, 0x014E, 0x0106};
  for (DDMID id : items) {
    for (WORD n = 1;; ++n) {
      LPWSTR name = nullptr;
      void* value = nullptr;
      WORD type = 0;
      if (ddma_GetNameAndDEVMODE(ddd->main, ddd->linked, id, n, &name, &value, &type) != DDD_OK) break;
      DWORD v = 0;
      std::memcpy(&v, value, type == DDD_TYPE_U8 ? 1 : 2);
      choices.push_back({id, type, v});
      dddFreeBlock(name);
      dddFreeBlock(value);
    }
  }
  ConstData* data = const_AllocConstData();
  for (auto _ : state) {
    for (const Choice& c : choices) {
      cnstUtil_ClearConstInfo(data);
      benchmark::DoNotOptimize(const_UpdateConstDataX(kPassNormal, nullptr, ddd, env.dm(), env.pd(), nullptr, c.id,
                                                      c.type, &c.value, data, nullptr, FALSE));
    }
  }
  state.counters["choices"] = static_cast<double>(choices.size());
  const_FreeConstData(data);
  env.Stop();
}
BENCHMARK(BM_EvaluateEveryChoice);

// The all-items pass over settled defaults: every item evaluated once, nothing changed (target: under
// 0.2 ms); beside it the same pass with the record tables walked as stored, without the id index.
void BM_AllItemsPass(benchmark::State& state, bool indexed) {
  Env env;
  env.Start();
  CdddHandle* ddd = env.Open(constraint_test::ColorSource());
  if (!indexed) {
    dddReleaseIdIndex(ddd->main);
    dddReleaseIdIndex(ddd->linked);
  }
  for (auto _ : state) {
    CdmSkipListEntry entries[8] = {};
    CdmSkipList skip{entries, 0, 8};
    WORD last = 0;
    LPWSTR message = nullptr;
    benchmark::DoNotOptimize(cdmAllDataConstUpdate(resource_get_hInstance(), ddd, nullptr, env.dm(), env.pd(), &message,
                                                   nullptr, &skip, &last));
  }
  env.Stop();
}
BENCHMARK_CAPTURE(BM_AllItemsPass, indexed, true);
BENCHMARK_CAPTURE(BM_AllItemsPass, plain_walk, false);

void BM_DeviceCapabilitiesPaperNames(benchmark::State& state) {
  Env env;
  env.Start();
  HANDLE printer = env.AddPrinter(u"Bench", kvt::test::kColorModel);
  CdddHandle* ddd = env.Open(constraint_test::ColorSource());
  std::vector<WCHAR> names(64 * kCapPaperNameChars);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DeviceCapabilitiesCom(printer, DC_PAPERNAMES, names.data(), kCapHasAll, env.dm(), env.pd(), ddd));
  }
  env.Stop();
}
BENCHMARK(BM_DeviceCapabilitiesPaperNames);

}  // namespace
