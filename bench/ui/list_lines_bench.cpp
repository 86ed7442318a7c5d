// Filling an owner-drawn list of 50 choices and drawing every line with its constraint mark and
// item picture, as a page's list does at activation (target: under 10 ms for the whole list).
#include "framework/list_line.h"

#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/images.h"
#include "platform/user/window.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Creates a list box, fills it and draws its lines into a memory bitmap by calling the
// line-drawing function directly with hand-made DRAWITEMSTRUCTs, so no window has to be painted.
// The names, choice table, icon and bitmap are prepared once; creating and destroying the list box
// is timed with the rest.
constexpr int kChoices = 50;
constexpr int kLineHeight = 26;

// Maps a choice value to one of 20 picture IDs, 2354 to 2373; value 49 gives 2354 + 9 = 2363.
WORD PictureOf(LONG, const SHORT* value, void*, void*) { return static_cast<WORD>(2354 + *value % 20); }

void BM_FillAndDrawPictureList(benchmark::State& state) {
  HMODULE module = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  if (module == nullptr) {
    state.SkipWithError("kvtres.vrm is missing");
    return;
  }
  std::vector<std::u16string> names;
  std::vector<CdmSelectItemData> data;
  // The run of x keeps names distinct once the letters repeat: 4 gives "Choice E x", 30 gives
  // "Choice E xx".
  for (int i = 0; i < kChoices; ++i) names.push_back(u"Choice " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" " + std::u16string(i / 26 + 1, u'x'));
  // A separate loop, because data keeps pointers into the strings, and a growing names vector
  // could move them.
  for (int i = 0; i < kChoices; ++i) data.push_back({static_cast<ULONG_PTR>(i), names[i].data(), nullptr, nullptr});
  CdmSelectItemInfo choices{0x0010, kSelectList, 2, kChoices, data.data(), nullptr};
  HICON mark = LoadIconW(module, MAKEINTRESOURCEW(UI_ICON_WARNING));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, since a new memory DC holds a monochrome bitmap. It is 50 * 26 = 1300
  // pixels high, so each line has its own band.
  HBITMAP surface = CreateCompatibleBitmap(screen, 200, kLineHeight * kChoices);
  HGDIOBJ old = SelectObject(dc, surface);
  ReleaseDC(nullptr, screen);
  for (auto _ : state) {
    HWND list = CreateWindowExW(0, u"LISTBOX", u"", LBS_HASSTRINGS, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kChoices; ++i) {
      const auto line = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
      SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(mark));
    }
    for (int i = 0; i < kChoices; ++i) {
      DRAWITEMSTRUCT draw{ODT_LISTBOX, 0x3F4, static_cast<UINT>(i), ODA_DRAWENTIRE, 0, list, dc,
                          {0, i * kLineHeight, 200, (i + 1) * kLineHeight}, 0};
      const LcbxLine line{UI_LBCB_CONST_ICON | UI_LBCB_ITEM_PICTURE, UI_LBCB_LISTBOX, nullptr, 0, module, PictureOf,
                          &choices, nullptr, nullptr};
      benchmark::DoNotOptimize(uiLbCbReadAndDrawLine(draw, line));
    }
    DestroyWindow(list);
  }
  // A bitmap must not be deleted while it is selected into a DC.
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  kvt::res::FreeDataModule(module);
}
BENCHMARK(BM_FillAndDrawPictureList)->Unit(benchmark::kMillisecond);

}  // namespace
