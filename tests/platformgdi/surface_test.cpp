/*
 * Checks the simulated display and the ways pixels enter and leave its surfaces. The Screen tests
 * change depth and resolution and examine device capabilities, compatible bitmaps and the 8-bit
 * system palette. The DibTransfers tests move known bytes through the DIB calls and draw an icon
 * through its mask. The Png tests write surfaces and pictures to temporary files and read them
 * back with libpng, which makes the check independent of the writer.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

struct Screen : ::testing::Test {
  // Puts the default display back even when an assertion ends the test early.
  ~Screen() override { kvt::test::SetScreen(32, 96); }
};

TEST_F(Screen, DepthAndResolutionShowInCapsAndCompatibleBitmaps) {
  struct Case {
    int bits;
    int ppi;
    int sizePalette;
    bool palette;
  };
  // A palette is expected at 8 bits alone: 256 entries and the RC_PALETTE flag. The other depths
  // report a size of 0.
  for (const Case& c : {Case{8, 120, 256, true}, Case{16, 96, 0, false}, Case{24, 144, 0, false}, Case{32, 96, 0, false}}) {
    ASSERT_TRUE(kvt::test::SetScreen(c.bits, c.ppi, 800, 600));
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.ppi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.ppi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
    EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
    BITMAP info{};
    // GetObjectW returns the number of bytes it filled in, so a full BITMAP is expected.
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, c.bits);
    // A memory context holds a monochrome bitmap at first: bitmaps compatible with it are monochrome.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP mono = CreateCompatibleBitmap(memory, 3, 2);
    GetObjectW(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Colours survive a round trip at every depth when the display can show them.
    HGDIOBJ old = SelectObject(memory, bitmap);
    // SetPixel returns the colour really stored, which would differ from the request if the depth
    // could not show magenta.
    EXPECT_EQ(SetPixel(memory, 1, 1, RGB(255, 0, 255)), RGB(255, 0, 255));
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(255, 0, 255));
    // The bitmap is 3 x 2, so (5, 5) lies outside it.
    EXPECT_EQ(GetPixel(memory, 5, 5), CLR_INVALID);
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, dc);
  }
  // A depth that is not supported is refused.
  EXPECT_FALSE(kvt::test::SetScreen(12, 96));
}

TEST_F(Screen, SystemPaletteHoldsEachColourOnceAndInvertsByIndex) {
  ASSERT_TRUE(kvt::test::SetScreen(8, 96));
  HDC dc = GetDC(nullptr);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 256u);
  // Packs an entry as 0xRRGGBB. Two such values add up to 0xFFFFFF exactly when each bit of one is
  // the inverse of the other, which the last loop uses: inverting an index then also inverts its
  // colour.
  auto rgb = [&](int i) { return entries[i].peRed << 16 | entries[i].peGreen << 8 | entries[i].peBlue; };
  std::set<int> seen;
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(seen.insert(rgb(i)).second) << "colour twice at " << i;
  EXPECT_EQ(rgb(0), 0);
  EXPECT_EQ(rgb(255), 0xFFFFFF);
  // Between the static colours, index i and 255 - i are exact inverses.
  for (int i = 10; i < 246; ++i) ASSERT_EQ(rgb(i) + rgb(255 - i), 0xFFFFFF) << i;
  ReleaseDC(nullptr, dc);
}

TEST(DibTransfers, SetAndGetDIBitsRoundTripAndRefuseMismatchedShapes) {
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  struct {
    // The positive height makes the rows bottom-up. A 24-bit DIB needs no colour table, so the
    // header alone can stand in for a BITMAPINFO.
    BITMAPINFOHEADER header{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  } info;
  // Bottom-up rows of 6 bytes padded to 8: bottom row blue, green; top row red, white.
  const BYTE bits[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  ASSERT_EQ(SetDIBits(dc, bitmap, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  const auto picture = kvt::test::InspectBitmap(bitmap);
  // The inspected picture runs from the top down, so the second row of bytes comes first. Bytes
  // are stored blue, green, red: 0, 0, 255 is red.
  EXPECT_EQ(picture->pixels, (std::vector<DWORD>{0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}));
  BYTE back[16] = {};
  ASSERT_EQ(GetDIBits(dc, bitmap, 0, 2, back, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  // Compares the six pixel bytes of each row and leaves out the two bytes of padding.
  EXPECT_EQ(0, std::memcmp(back, bits, 6));
  EXPECT_EQ(0, std::memcmp(back + 8, bits + 8, 6));
  // Only the shape asked for.
  BITMAPINFOHEADER shape{40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // With no buffer and a bit count of 0, GetDIBits fills in the header and copies no pixels.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&shape), DIB_RGB_COLORS), 2);
  EXPECT_EQ(shape.biWidth, 2);
  EXPECT_EQ(shape.biBitCount, 32);
  // Shapes that do not fit the bitmap, and bit counts that do not exist, are refused.
  info.header.biWidth = 3;
  EXPECT_EQ(SetDIBits(dc, bitmap, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
  // Each wrong field is put right before the next one is changed, so every refusal has a single
  // cause.
  info.header.biWidth = 2;
  info.header.biBitCount = 7;
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, back, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
  info.header.biBitCount = 24;
  info.header.biCompression = 1;
  EXPECT_EQ(SetDIBits(dc, bitmap, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
  info.header.biCompression = BI_RGB;
  // StretchDIBits and SetDIBitsToDevice draw the same DIB on a context.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP target = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ old = SelectObject(memory, target);
  // Each source pixel becomes a 2 x 2 block, so the top left corner is red and the bottom right
  // one green.
  ASSERT_EQ(StretchDIBits(memory, 0, 0, 4, 4, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY), 4);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 3, 3), RGB(0, 255, 0));
  // Clears the stretched picture, so that a black pixel at (0, 0) proves the next drawing began at
  // (1, 1).
  PatBlt(memory, 0, 0, 4, 4, BLACKNESS);
  ASSERT_EQ(SetDIBitsToDevice(memory, 1, 1, 2, 2, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 2, 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, dc);
}

TEST(DibTransfers, IconsDrawThroughTheirMask) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Created with an explicit depth, because a bitmap compatible with the new memory DC would be
  // monochrome.
  HBITMAP surface = CreateBitmap(2, 1, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, surface);
  PatBlt(dc, 0, 0, 2, 1, WHITENESS);
  const BYTE maskRows[2] = {0x40, 0};  // left opaque, right transparent
  const BYTE colorRows[8] = {0, 0, 255, 0, 0, 0, 0, 0};  // left red, right black
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskRows), color = CreateBitmap(2, 1, 1, 32, colorRows);
  // The hot spot values have no effect on an icon.
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  // A mask bit of 1 keeps the white surface, and XOR with the black colour pixel leaves it
  // unchanged.
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  DestroyIcon(icon);
  // CreateIconIndirect copies both bitmaps, so destroying the icon does not free these.
  DeleteObject(mask);
  DeleteObject(color);
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
}

TEST(Png, SurfaceIsWrittenAsAnRgbPicture) {
  kvt::testgdi::DibCanvas canvas(3, 2, 32);
  PatBlt(canvas.dc(), 0, 0, 3, 2, WHITENESS);
  SetPixel(canvas.dc(), 2, 1, RGB(1, 2, 3));
  const std::string path = (std::filesystem::temp_directory_path() / "kvt_gdi_png_test.png").string();
  ASSERT_TRUE(kvt::test::WritePngOfDc(canvas.dc(), path));
  png_image image{};
  // libpng's simplified reader refuses an image structure whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Has to come before the buffer is allocated, since PNG_IMAGE_SIZE depends on the format: 3 x 2
  // pixels of three bytes make 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(pixels[0], 255);
  // Pixel (2, 1) starts at byte (1 * 3 + 2) * 3 = 15.
  EXPECT_EQ((std::vector<int>{pixels[15], pixels[16], pixels[17]}), (std::vector<int>{1, 2, 3}));
  std::filesystem::remove(path);
  EXPECT_FALSE(kvt::test::WritePngOfDc(nullptr, path));
}

// Pictures of up to 256 colours are written with a colour table, larger ones as RGB; both read back
// pixel for pixel.
TEST(Png, FewColoursTakeAColourTableAndEveryPictureReadsBackExactly) {
  // 256 is the largest count that still fits a colour table. With 300, each of the 20 x 15 pixels
  // has its own colour.
  for (const int colours : {2, 256, 300}) {
    kvt::test::Picture picture;
    picture.width = 20;
    picture.height = 15;
    // The multiplier spreads the values over the colour channels and keeps them distinct; the
    // largest, 299 * 0x10F = 0x13C85, fits in 24 bits.
    for (int i = 0; i < picture.width * picture.height; ++i) picture.pixels.push_back(static_cast<DWORD>((i % colours) * 0x10F));
    const std::string path = (std::filesystem::temp_directory_path() / "kvt_gdi_png_table.png").string();
    ASSERT_TRUE(kvt::test::WritePngOfPicture(picture, path)) << colours;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << colours;
    // Has to be read before the next line replaces the file's own format with the one wanted for
    // output.
    EXPECT_EQ((image.format & PNG_FORMAT_FLAG_COLORMAP) != 0, colours <= 256) << colours;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << colours;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      const DWORD read = static_cast<DWORD>(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
      ASSERT_EQ(read, picture.pixels[i]) << colours << " colours, pixel " << i;
    }
    std::filesystem::remove(path);
  }
}

}  // namespace
