// One paint of a full layout picture at 32 bits per pixel: every row's bitmap loaded from the
// resource module, composed masked off-screen over the patterned background and copied out.
// Target: under 5 ms.
#include "bmp_draw.h"
#include "layout_preview.h"

#include "platform/win/module.h"
#include "platform/win/sandbox.h"
#include "platform/win/test_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_LayoutPaint32(benchmark::State& state) {
  std::string root = (std::filesystem::temp_directory_path() / "kvtbench.XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    state.SkipWithError("no sandbox root");
    return;
  }
  kvt::sandbox::SetRoot(root);
  kvt::test::SetScreen(32, 96);
  kvt::test::InstallFile(KVT_BIN_DIR "/kvtres.vrm", u"C:\\kvtres.vrm");
  HMODULE module = LoadLibraryExW(u"C:\\kvtres.vrm", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    state.SkipWithError("no resource module");
    return;
  }
  // A busy sheet: 4-up on both sides with staple, punch and the whole icon strip.
  kvt::preview::LayoutPreviewOption option;
  option.nup = 4;
  option.nupOrder = 3;
  option.duplex = 2;
  option.staple = 1;
  option.punch = 1;
  option.collated = 1;
  option.item521 = 1;
  option.headerFooter = 1;
  option.folding = 1;
  std::vector<kvt::ui::UiLayerRow> rows;
  kvt::preview::bmp_CollectLayoutRows(option, {false, true}, rows);
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP surface = CreateCompatibleBitmap(screen, 200, 130);
  HGDIOBJ old = SelectObject(target, surface);
  for (auto _ : state) {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    kvt::preview::bmp_MakeLayerFromRows(module, module, nullptr, rows, palette, layer);
    const auto result = kvt::preview::bmp_DrawLayerOnSpecifiedDC(
        module, nullptr, target, RECT{0, 0, 200, 130}, layer, palette.Get(),
        {true, true, kvt::preview::Background::kPatterned});
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  SelectObject(target, old);
  DeleteObject(surface);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  FreeLibrary(module);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_LayoutPaint32)->Unit(benchmark::kMillisecond);

}  // namespace
