// Times a 40-row page of the colour model as the framework runs it: the activation (values,
// constraint pass over every choice, shown entries, controls and labels) and one change cycle
// (the change through the constraint engine and the redisplay after it). Target: under 50 ms each.
#include "framework/change_cycle.h"
#include "framework/redisplay.h"
#include "framework/page_fixture.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The colour model's document items, each shown by two rows of the page.
constexpr DDMID kItems[] = {0x0007, 0x0008, 0x000D, 0x0010, 0x010E, 0x0140, 0x0155, 0x0108, 0x014E, 0x0112,
                            0x070C, 0x000C, 0x0106, 0x000B, 0x0011, 0x0012, 0x0109, 0x000E, 0x0127, 0x010A};
constexpr int kRows = 40;

struct Page {
  std::vector<UiDspInfo> dsp;
  std::vector<UiControlTbl> rows;
  UiHelpPair help[1] = {{0, 0}};
  UiControlInfo info{};
  UiWndInfo window{};
  Page() {
    dsp.reserve(kRows);
    for (int i = 0; i < kRows; ++i) dsp.push_back({kItems[i % 20], 3});
    for (int i = 0; i < kRows; ++i) {
      // The first rows are the template's own combo boxes with their labels.
      const LONG id = i == 0 ? 3295 : i == 1 ? 3297 : 5000 + i;
      const LONG label = i == 0 ? 3291 : i == 1 ? 3296 : UI_ID_NONE;
      rows.push_back({id, 1, &dsp[static_cast<size_t>(i)], UI_CTL_COMBOBOX, 0, nullptr, nullptr, label, UI_ID_NONE,
                      nullptr});
    }
    info = {rows.data(), static_cast<WORD>(rows.size()), 0, 9999, help, nullptr, 0};
    window = {13, &info, nullptr};
  }
};

class Env : public ui_test::PageTest {
 public:
  void TestBody() override {}
  void Start(const UiWndInfo* window) {
    SetUp();
    MakeSheet({window});
    page = OpenPage(13, UI_WND_ROOT, ui_test::kDetailTemplate, true);
  }
  void Stop() { TearDown(); }
  void Activate() {
    PSHNOTIFY notify{{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)}, 0};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  MsgInfo Info() { return Context(page, 13); }
  HWND page = nullptr;
};

void BM_ActivateFortyRowPage(benchmark::State& state) {
  Page page;
  Env env;
  env.Start(&page.window);
  for (auto _ : state) env.Activate();
  env.Stop();
}
BENCHMARK(BM_ActivateFortyRowPage)->Unit(benchmark::kMillisecond);

void BM_ChangeCycleOnFortyRowPage(benchmark::State& state) {
  Page page;
  Env env;
  env.Start(&page.window);
  env.Activate();
  SHORT paper = 8;
  for (auto _ : state) {
    MsgInfo info = env.Info();
    UiDmData* data = uiGetNowDmData(env.page, &page.rows[1 % kRows]);
    DDMID* changed = nullptr;
    paper = paper == 8 ? 9 : 8;  // A3 and A4 in turn
    if (uiSetRightData(&info, &page.rows[1], data, data->type, &paper, &changed) == UI_SET_STORED) {
      uiUpdateDisplay(&info, changed);
      GlobalFree(changed);
    }
    uiFreeMsgInfo(&info);
  }
  env.Stop();
}
BENCHMARK(BM_ChangeCycleOnFortyRowPage)->Unit(benchmark::kMillisecond);

}  // namespace
