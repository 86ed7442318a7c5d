// A layered preview picture as the property pages draw it: 15 parts drawn masked into an off-screen
// bitmap over a patterned background, then copied to the window. Target: under 5 ms per picture.
#include "masked_picture.h"

#include <benchmark/benchmark.h>

namespace {

// A part of the picture: a framed coloured block with a magenta surround and a white window.
HBITMAP MakePart(HDC screen, int width, int height, COLORREF color) {
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP part = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, part);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), fill = CreateSolidBrush(color);
  RECT all{0, 0, width, height}, body{4, 4, width - 4, height - 4}, window{8, 8, width / 2, height / 2};
  FillRect(dc, &all, magenta);
  FillRect(dc, &body, fill);
  FillRect(dc, &window, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, old);
  DeleteObject(magenta);
  DeleteObject(fill);
  DeleteDC(dc);
  return part;
}

void MaskedLayerOf15Parts(benchmark::State& state) {
  kvt::test::SetScreen(static_cast<int>(state.range(0)), 96);
  HDC screen = GetDC(nullptr);
  std::vector<kvt::testgdi::PlacedPart> parts;
  for (int i = 0; i < 15; ++i) {
    parts.push_back({MakePart(screen, 60 + i * 3, 40 + i * 2, RGB(i * 16, 128, 255 - i * 16)), (i % 5) * 40, (i / 5) * 40});
  }
  const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH background = CreatePatternBrush(pattern);
  const RECT area{0, 0, 260, 180};
  for (auto _ : state) {
    if (!kvt::testgdi::DrawLayer(screen, area, background, parts)) state.SkipWithError("drawing failed");
  }
  for (const auto& p : parts) DeleteObject(p.bitmap);
  DeleteObject(background);
  DeleteObject(pattern);
  ReleaseDC(nullptr, screen);
  kvt::test::SetScreen(32, 96);
}
BENCHMARK(MaskedLayerOf15Parts)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
