/*
 * Checks how device independent bitmaps from outside are validated and turned into bitmaps that
 * share one palette. Small sound DIBs are built in memory, then either drawn and compared pixel by
 * pixel or damaged in one place and offered again. CheckDib judges the bytes alone, while
 * bmp_CreateDIBitmap also reports a result, fills the bitmap handle and may create the palette, so
 * a refusal has to leave both of those null.
 */
#include "bmp_load.h"
#include "dib_view.h"
#include "preview_fixture.h"

#include <functional>

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::UiPalette;

// 2 x 1, 8 bits: red then green through a two-entry table used as 256 colours.
std::vector<BYTE> EightBit() {
  std::vector<DWORD> table(256, 0);
  table[0] = 0xFF0000;
  table[1] = 0x00FF00;
  // Two index bytes make the row, and two more pad it to the four-byte boundary DIB rows need.
  return MakeDib(2, 1, 8, table, {0, 1, 0, 0});
}

// 2 x 1, 4 bits: blue then white.
std::vector<BYTE> FourBit() {
  std::vector<DWORD> table(16, 0);
  table[3] = 0x0000FF;
  table[5] = 0xFFFFFF;
  // The high half of a byte is the left pixel: 0x35 is entry 3, blue, then entry 5, white. Three
  // bytes of padding follow.
  return MakeDib(2, 1, 4, table, {0x35, 0, 0, 0});
}

TEST_F(PreviewTest, FirstPaletteBitmapMakesThePaletteAndLaterOnesDrawUnchanged) {
  UiPalette palette;
  HBITMAP first = nullptr, second = nullptr;
  const auto eight = EightBit();
  const auto four = FourBit();
  ASSERT_EQ(kvt::preview::bmp_CreateDIBitmap(nullptr, eight.data(), eight.size(), palette, &first), BmpResult::kDone);
  HPALETTE made = palette.Get();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(kvt::preview::bmp_CreateDIBitmap(nullptr, four.data(), four.size(), palette, &second), BmpResult::kDone);
  // The palette object is shared by both calls and must keep its first handle. Blue and white are
  // not in the first table, yet the second bitmap must still show them exactly.
  EXPECT_EQ(palette.Get(), made);
  EXPECT_EQ(kvt::test::InspectBitmap(first)->pixels, (std::vector<DWORD>{0xFF0000, 0x00FF00}));
  EXPECT_EQ(kvt::test::InspectBitmap(second)->pixels, (std::vector<DWORD>{0x0000FF, 0xFFFFFF}));
  DeleteObject(first);
  DeleteObject(second);
}

// Outside DIBs that lie about themselves are refused before any byte past the record is read.
TEST_F(PreviewTest, DamagedDibsAreRefused) {
  // Each entry spoils one thing in a sound 4-bit DIB. The huge width needs 0x7FFFFFFF * 4 bits per
  // row, which would wrap in 32-bit arithmetic and look small; 17 colours are one more than 4 bits
  // can index; the last entry leaves table space for two colours of 16.
  const std::vector<std::pair<const char*, std::function<void(std::vector<BYTE>&)>>> lies = {
      {"short header size", [](auto& d) { HeaderOf(d).biSize = 12; }},
      {"header larger than record", [](auto& d) { HeaderOf(d).biSize = 4000; }},
      {"zero width", [](auto& d) { HeaderOf(d).biWidth = 0; }},
      {"negative width", [](auto& d) { HeaderOf(d).biWidth = -2; }},
      {"huge width", [](auto& d) { HeaderOf(d).biWidth = 0x7FFFFFFF; }},
      {"zero height", [](auto& d) { HeaderOf(d).biHeight = 0; }},
      {"huge height", [](auto& d) { HeaderOf(d).biHeight = 100000; }},
      {"top-down", [](auto& d) { HeaderOf(d).biHeight = -1; }},
      {"bit count 7", [](auto& d) { HeaderOf(d).biBitCount = 7; }},
      {"compressed", [](auto& d) { HeaderOf(d).biCompression = 1; }},
      {"two planes", [](auto& d) { HeaderOf(d).biPlanes = 2; }},
      {"colours above the bit count", [](auto& d) { HeaderOf(d).biClrUsed = 17; }},
      {"rows past the end", [](auto& d) { d.resize(d.size() - 1); }},
      {"table past the end", [](auto& d) { d.resize(sizeof(BITMAPINFOHEADER) + 8); }},
  };
  for (const auto& [what, lie] : lies) {
    SCOPED_TRACE(what);
    auto dib = FourBit();
    // The DIB must pass before it is changed, otherwise the refusal below would not prove anything
    // about the lie.
    ASSERT_TRUE(kvt::preview::CheckDib(dib.data(), dib.size()).has_value());
    lie(dib);
    EXPECT_FALSE(kvt::preview::CheckDib(dib.data(), dib.size()).has_value());
    UiPalette palette;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    EXPECT_EQ(kvt::preview::bmp_CreateDIBitmap(nullptr, dib.data(), dib.size(), palette, &bitmap),
              BmpResult::kResourceMissing);
    EXPECT_EQ(bitmap, nullptr);
    // A refused DIB must not create the palette either, since the first one made is kept for later
    // bitmaps.
    EXPECT_EQ(palette.Get(), nullptr);
  }
  auto eight = EightBit();
  HeaderOf(eight).biClrUsed = 300;
  EXPECT_FALSE(kvt::preview::CheckDib(eight.data(), eight.size()).has_value());
  // Ten bytes are fewer than a header, so the size has to be tested before any header field is
  // read.
  EXPECT_FALSE(kvt::preview::CheckDib(eight.data(), 10).has_value());
  EXPECT_FALSE(kvt::preview::CheckDib(nullptr, 100).has_value());
}

}  // namespace
}  // namespace kvt::previewtest
