/*
 * Creates bitmaps, icons and palettes through GDI calls and examines them with the library's test
 * functions. One test turns an 8-bit DIB and a mask into an icon and reads back its colours and
 * transparency. Another takes a palette from creation through selection and realization to a DIB
 * whose colour table indexes it. The last passes unusable headers, sizes and handles and expects
 * null or an error value.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 2 x 2 DIB of 8 bits per pixel over a 3-colour table, rows stored bottom row first.
struct EightBitDib {
  // The header and colour table lie together as in a BITMAPINFO, which the cast in the test relies
  // on, so their order must stay. The positive height means bottom-up rows, and each 2-byte row is
  // padded to 4, giving 8 bytes of image.
  BITMAPINFOHEADER header{40, 2, 2, 1, 8, BI_RGB, 8, 0, 0, 3, 0};
  // RGBQUAD stores blue first, so {0, 0, 255, 0} is red.
  RGBQUAD colors[3] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // red, green, blue
  BYTE bits[8] = {2, 1, 0, 0,   // bottom row: blue, green
                  0, 2, 0, 0};  // top row: red, blue
};

TEST(GdiBitmapTest, DibPixelsBecomeAnIconWithItsMask) {
  EightBitDib dib;
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  // Counted after GetDC, so that the comparison at the end covers the bitmaps and the icon while
  // the context is still held.
  const size_t before = kvt::test::LiveGdiObjects();
  HBITMAP color = CreateDIBitmap(dc, &dib.header, CBM_INIT, dib.bits, reinterpret_cast<const BITMAPINFO*>(&dib),
                                 DIB_RGB_COLORS);
  ASSERT_NE(color, nullptr);
  // CreateBitmap takes rows padded to 2 bytes, with the leftmost pixel in the highest bit: 0x40
  // starts with bits 01, 0x80 with 10. A set bit means transparent.
  const BYTE maskRows[4] = {0x40, 0, 0x80, 0};  // top row: right pixel clear; bottom row: left pixel clear
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskRows);
  ASSERT_NE(mask, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  // The icon holds copies: the bitmaps go, the icon stays.
  EXPECT_TRUE(DeleteObject(mask));
  EXPECT_TRUE(DeleteObject(color));
  const auto picture = kvt::test::InspectIcon(icon);
  ASSERT_TRUE(picture.has_value());
  // The picture is top row first: the stored second row 0, 2 gives red, blue, and the stored first
  // row 2, 1 gives blue, green.
  EXPECT_EQ(picture->color, (std::vector<DWORD>{0xFF0000, 0x0000FF, 0x0000FF, 0x00FF00}));
  EXPECT_EQ(picture->transparent, (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(kvt::test::LiveGdiObjects(), before);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
}

TEST(GdiBitmapTest, PaletteSelectedAndRealizedOnTheDisplay) {
  // LOGPALETTE already includes one entry, so adding the size of one more makes room for two; the
  // second is copied in right behind the struct.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 2;
  logical->palPalEntry[0] = {10, 20, 30, 0};
  std::memcpy(block.data() + sizeof(LOGPALETTE), "\x28\x32\x3C\x00", 4);
  HPALETTE palette = CreatePalette(logical);
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(kvt::test::InspectPalette(palette)->size(), 2u);
  EXPECT_EQ((*kvt::test::InspectPalette(palette))[1].peBlue, 60);

  HDC dc = GetDC(nullptr);
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  ASSERT_NE(previous, nullptr);  // the display's default palette
  EXPECT_EQ(RealizePalette(dc), 2u);
  EXPECT_EQ(kvt::test::LastRealizedPalette(), palette);
  // DIB_PAL_COLORS tables index the selected palette.
  struct {
    BITMAPINFOHEADER header{40, 1, 1, 1, 8, BI_RGB, 4, 0, 0, 1, 0};
    // Pixel value 0 looks up indexes[0], which is 1, and palette entry 1 is (40, 50, 60), hence
    // the expected 0x28323C.
    WORD indexes[2] = {1, 0};
  } dib;
  const BYTE bits[4] = {0, 0, 0, 0};
  HBITMAP bitmap = CreateDIBitmap(dc, &dib.header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(&dib),
                                  DIB_PAL_COLORS);
  ASSERT_NE(bitmap, nullptr);
  ICONINFO info{TRUE, 0, 0, bitmap, bitmap};
  HICON icon = CreateIconIndirect(&info);
  EXPECT_EQ(kvt::test::InspectIcon(icon)->color[0], 0x28323Cu);
  DestroyIcon(icon);
  DeleteObject(bitmap);

  // Selecting the previous palette again releases the test's own one, so it can be deleted.
  EXPECT_EQ(SelectPalette(dc, previous, FALSE), palette);
  EXPECT_FALSE(DeleteObject(previous));  // the default palette stays
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_EQ(kvt::test::LastRealizedPalette(), nullptr);
  ReleaseDC(nullptr, dc);
}

TEST(GdiBitmapTest, RefusesWhatItCannotTake) {
  LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
  LOGPALETTE empty{0x300, 0, {{0, 0, 0, 0}}};
  EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
  EXPECT_EQ(CreatePalette(&empty), nullptr);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);

  BITMAPINFOHEADER sixteen{40, 2, 2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  BITMAPINFOHEADER zeroWide{40, 0, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(CreateDIBitmap(nullptr, &sixteen, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBitmap(nullptr, &zeroWide, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 1, 8, nullptr), nullptr);
  // Sizes that would take gigabytes are refused, not attempted.
  HDC screen = GetDC(nullptr);
  // 32768 x 32768 is 2^30 pixels, or 4 GiB at 4 bytes each; the section below would take 3.6
  // billion bytes.
  EXPECT_EQ(CreateCompatibleBitmap(screen, 32768, 32768), nullptr);
  BITMAPINFO huge{{40, 30000, 30000, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
  // Starting from a non-null value proves that the failing call itself clears the pointer.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(screen, &huge, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  ReleaseDC(nullptr, screen);

  ICONINFO noMask{TRUE, 0, 0, nullptr, nullptr};
  EXPECT_EQ(CreateIconIndirect(&noMask), nullptr);
  // The 1 x 1 mask does not match the 2 x 2 colour bitmap, and an icon needs both at one size.
  HBITMAP small = CreateBitmap(1, 1, 1, 1, nullptr);
  HBITMAP large = CreateBitmap(2, 2, 1, 32, nullptr);
  ICONINFO mismatched{TRUE, 0, 0, small, large};
  EXPECT_EQ(CreateIconIndirect(&mismatched), nullptr);
  DeleteObject(small);
  DeleteObject(large);
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
}

}  // namespace
