/*
 * Checks the masked drawing against a four-pixel part at several display depths, and separately
 * checks the 8-bit colour table that the read-back route depends on. Each test switches the
 * simulated screen first and then creates its objects, because compatible bitmaps take their
 * format from the screen.
 */
#include "masked_picture.h"

#include <gtest/gtest.h>

namespace {

// Restores the display the other tests expect.
struct ScreenDepth : ::testing::Test {
  ~ScreenDepth() override { kvt::test::SetScreen(32, 96); }
};

// A 4 x 1 picture: magenta, white, red, magenta.
HBITMAP MakePart(HDC screen) {
  // The bitmap is selected out before it is returned, since DrawMasked has to select it into a DC
  // of its own. The caller deletes it.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP part = CreateCompatibleBitmap(screen, 4, 1);
  HGDIOBJ old = SelectObject(dc, part);
  SetPixel(dc, 0, 0, RGB(255, 0, 255));
  SetPixel(dc, 1, 0, RGB(255, 255, 255));
  SetPixel(dc, 2, 0, RGB(255, 0, 0));
  SetPixel(dc, 3, 0, RGB(255, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  return part;
}

TEST_F(ScreenDepth, MagentaIsTransparentAndWhiteOpaqueAtEveryDepth) {
  // The depths cover both ways of making the mask: 16 and 32 by read-back, 8 and 24 through a
  // one-bit bitmap.
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    ASSERT_TRUE(kvt::test::SetScreen(bits, 96));
    HDC screen = GetDC(nullptr);
    HBITMAP part = MakePart(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, 6, 1);
    HGDIOBJ old = SelectObject(target, surface);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 6, 1};
    FillRect(target, &all, blue);
    ASSERT_TRUE(kvt::testgdi::DrawMasked(target, part, 1, 0));
    const auto picture = kvt::test::InspectDc(target);
    ASSERT_TRUE(picture.has_value());
    // The part covers pixels 1 to 4. Its magenta ends at 1 and 4 show the blue below, white and
    // red land on 2 and 3, and pixels 0 and 5 lie outside it.
    EXPECT_EQ(picture->pixels, (std::vector<DWORD>{0x0000FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x0000FF, 0x0000FF}));
    // The part itself keeps its magenta.
    EXPECT_EQ(kvt::test::InspectBitmap(part)->At(0, 0), 0xFF00FFu);
    SelectObject(target, old);
    DeleteObject(surface);
    DeleteObject(blue);
    DeleteObject(part);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
  }
}

TEST_F(ScreenDepth, EightBitReadBackTableHoldsBlackAndWhite) {
  for (int bits : {16, 32}) {
    ASSERT_TRUE(kvt::test::SetScreen(bits, 96));
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // One row of two 8-bit pixels, padded to four bytes.
    BYTE bits8[4] = {};
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 1, bits8, info, DIB_RGB_COLORS), 1);
    bool black = false, white = false;
    for (int i = 0; i < 256; ++i) {
      const RGBQUAD& q = info->bmiColors[i];
      black = black || (q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0);
      white = white || (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255);
    }
    EXPECT_TRUE(black && white) << bits << " bits";
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
  }
}

}  // namespace
