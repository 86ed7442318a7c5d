/*
 * Paints layers of tiny hand-made bitmaps into an in-memory surface and compares the pixels read
 * back with an expected picture worked out without the drawing code. Composite lays the same parts
 * over a flat colour, and ButtonFace supplies that colour as the current screen depth stores it.
 * The drawing mode decides whether magenta is masked out or copied, and whether the ground is
 * plain or patterned. The later tests take bitmaps from the resource module, load them by ID and
 * check the status that comes back when the ID, the module or the logo is absent.
 */
#include "bmp_draw.h"
#include "bmp_load.h"
#include "preview_fixture.h"
#include "single_pictures.h"

#include <string>

namespace kvt::previewtest {
namespace {

using kvt::preview::Background;
using kvt::preview::BmpResult;
using kvt::preview::DrawMode;
using kvt::preview::UiLayer;
using kvt::preview::UiPalette;

// Pixels read as 0xRRGGBB, so R is red. A COLORREF has red in its low byte, so these values must
// not be passed to GDI as colours.
constexpr DWORD M = 0xFF00FF, W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, F = 0xC0C0C0;

// Puts the parts over a background, magenta transparent: what an outside compositor gives.
std::vector<DWORD> Composite(int width, int height, DWORD background,
                             const std::vector<std::tuple<int, int, int, std::vector<DWORD>>>& parts) {
  // Pixels no part covers keep the background, and so do those where the covering parts are
  // magenta.
  std::vector<DWORD> out(static_cast<std::size_t>(width * height), background);
  // Parts go down in list order, so where two overlap the later one wins unless its pixel is
  // magenta.
  for (const auto& [x, y, w, pixels] : parts) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // The index runs row by row from the top: with w = 3, x = 1 and y = 0, pixel 4 is column 1
      // of row 1 and lands at (2, 1).
      const int px = x + static_cast<int>(i) % w, py = y + static_cast<int>(i) / w;
      // Clips at the right and bottom edges alone, so x and y of a part must not be negative.
      if (pixels[i] != M && px < width && py < height) out[static_cast<std::size_t>(py * width + px)] = pixels[i];
    }
  }
  return out;
}

// The button face as the screen's format holds it.
DWORD ButtonFace() {
  // Fills one pixel through GDI and reads it back, so the expected value goes through the same
  // rounding at 8 or 16 bits as the real background does.
  Surface one(1, 1);
  HBRUSH brush = CreateSolidBrush(kvt::preview::kButtonFace);
  RECT all{0, 0, 1, 1};
  FillRect(one.dc, &all, brush);
  DeleteObject(brush);
  return one.Pixels().front();
}

// Two overlapping parts, white next to magenta, drawn masked off-screen over the plain background.
TEST_F(PreviewTest, MaskedLayerEqualsCompositeAtEveryDepth) {
  // At (1, 0) and (3, 1) the two parts share the single pixel (3, 1). The first is magenta there
  // and the second green, so green must show.
  const std::vector<DWORD> first = {M, W, R, M, W, M};  // 3 x 2
  const std::vector<DWORD> second = {G, M, M, W};       // 2 x 2
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    // Set before the bitmaps and the surface are made, so that they and the colour from ButtonFace
    // belong to the depth under test.
    ASSERT_TRUE(kvt::test::SetScreen(bits, 96));
    UiLayer layer;
    layer.Add(MakeBitmap(3, 2, first), 1, 0);
    layer.Add(MakeBitmap(2, 2, second), 3, 1);
    Surface surface(6, 3);
    ASSERT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(nullptr, nullptr, surface.dc, RECT{0, 0, 6, 3}, layer, nullptr,
                                                       DrawMode{true, true, Background::kPlain}),
              BmpResult::kDone);
    EXPECT_EQ(surface.Pixels(), Composite(6, 3, ButtonFace(), {{1, 0, 3, first}, {3, 1, 2, second}}));
  }
}

// With left and top not 0 the picture lands where direct drawing puts it; outside stays untouched.
TEST_F(PreviewTest, OffScreenCopyKeepsThePlaceOfAnInnerRectangle) {
  UiLayer layer;
  layer.Add(MakeBitmap(2, 1, {R, M}), 2, 1);
  Surface surface(4, 3);
  RECT all{0, 0, 4, 3};
  HBRUSH black = CreateSolidBrush(0);
  FillRect(surface.dc, &all, black);
  DeleteObject(black);
  ASSERT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(nullptr, nullptr, surface.dc, RECT{1, 1, 4, 3}, layer, nullptr,
                                                     DrawMode{true, true, Background::kPlain}),
            BmpResult::kDone);
  // Part positions count from the origin of the device context, not from the rectangle: red stays
  // at (2, 1) although the rectangle starts at (1, 1). The magenta pixel beside it shows the
  // background F, and row 0 and column 0 keep the black fill.
  EXPECT_EQ(surface.Pixels(), (std::vector<DWORD>{0, 0, 0, 0, 0, F, R, F, 0, F, F, F}));
}

// With both flags off no mask is applied, so magenta arrives as an ordinary colour. The part fills
// the surface, which leaves no background to compare.
TEST_F(PreviewTest, DirectDrawingCopiesPartsWithTheirMagenta) {
  UiLayer layer;
  layer.Add(MakeBitmap(2, 1, {M, W}), 0, 0);
  Surface surface(2, 1);
  ASSERT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(nullptr, nullptr, surface.dc, RECT{0, 0, 2, 1}, layer, nullptr,
                                                     DrawMode{false, false, Background::kPlain}),
            BmpResult::kDone);
  EXPECT_EQ(surface.Pixels(), (std::vector<DWORD>{M, W}));
}

TEST_F(PreviewTest, PatternedBackgroundComesFromTheResourceModule) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  UiPalette palette;
  HBITMAP pattern = nullptr;
  ASSERT_EQ(kvt::preview::bmp_LoadBitmap(module, nullptr, kvt::preview::kPatternBitmapId, palette, &pattern),
            BmpResult::kDone);
  // The pixels are copied out here, so the bitmap can be deleted before the drawing starts.
  const auto tile = kvt::test::InspectBitmap(pattern).value();
  DeleteObject(pattern);
  // A layer without parts leaves the background alone on the surface.
  UiLayer empty;
  Surface surface(16, 16);
  ASSERT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(module, nullptr, surface.dc, RECT{0, 0, 16, 16}, empty,
                                                     palette.Get(), DrawMode{true, true, Background::kPatterned}),
            BmpResult::kDone);
  const auto pixels = surface.Pixels();
  // The surface holds two 8 x 8 tiles each way, starting at the corner: pixel (9, 3) must equal
  // tile pixel (1, 3).
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(pixels[static_cast<std::size_t>(y * 16 + x)], tile.At(x % 8, y % 8));
  }
  // Without the module there is no pattern: a clear argument fault, nothing drawn.
  EXPECT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(nullptr, nullptr, surface.dc, RECT{0, 0, 16, 16}, empty,
                                                     nullptr, DrawMode{true, true, Background::kPatterned}),
            BmpResult::kBadArgument);
}

TEST_F(PreviewTest, ResourceBitmapsLoadAndMissingOnesAreReported) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  UiPalette palette;
  HBITMAP bitmap = nullptr;
  ASSERT_EQ(kvt::preview::bmp_LoadBitmap(module, nullptr, 903, palette, &bitmap), BmpResult::kDone);
  BITMAP info{};
  ASSERT_NE(GetObjectW(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 186);  // as wide as the graphics page's picture control
  DeleteObject(bitmap);
  // The variable still holds the handle deleted above, so the null check after this call proves
  // that a failed load clears its output.
  EXPECT_EQ(kvt::preview::bmp_LoadBitmap(module, nullptr, 60000, palette, &bitmap), BmpResult::kResourceMissing);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(kvt::preview::bmp_LoadBitmap(nullptr, nullptr, 903, palette, &bitmap), BmpResult::kBadArgument);
}

TEST_F(PreviewTest, SingleBitmapAndLogoPictures) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  UiPalette palette;
  UiLayer arrow;
  ASSERT_EQ(kvt::preview::local_MakeLayerSingleBmp(module, nullptr, 4028, palette, arrow), BmpResult::kDone);
  EXPECT_EQ(arrow.Parts().size(), 1u);
  UiLayer none;
  // 1186 has no single bitmap of its own; the same ID chooses the layout picture in
  // PictureForControl.
  EXPECT_EQ(kvt::preview::local_MakeLayerSingleBmp(module, nullptr, 1186, palette, none), BmpResult::kDrawFailed);
  EXPECT_EQ(kvt::preview::SingleBitmapId(4308), WORD{5062});

  // DIB bytes run blue, green, red, so 0, 0, 255 is red. Two 24-bit pixels take 6 bytes, and two
  // zero bytes pad the row to a multiple of 4.
  const auto logo = MakeDib(2, 1, 24, {}, {0, 0, 255, 255, 255, 255, 0, 0});
  UiLayer logoLayer;
  ASSERT_EQ(kvt::preview::local_MakeLayerModelLogo(nullptr, logo, palette, logoLayer), BmpResult::kDone);
  EXPECT_EQ(kvt::test::InspectBitmap(logoLayer.Parts()[0].bitmap)->pixels, (std::vector<DWORD>{R, W}));
  UiLayer noLogo;
  EXPECT_EQ(kvt::preview::local_MakeLayerModelLogo(nullptr, {}, palette, noLogo), BmpResult::kDrawFailed);
}

}  // namespace
}  // namespace kvt::previewtest
