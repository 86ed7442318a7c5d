// Images: raster operations, linked runs, source clipping, colour translation, masks and resolution
// reduction.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "winnt4.0/render/commands/direct_image_commands.h"
#include "winnt4.0/render/image/image_blt.h"
#include "winnt4.0/render/image/image_xlate.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/image/reso_conv.h"

namespace kvt::test {
namespace {

using CodeList = std::vector<std::string>;

// Sends raster operations, mostly through the driver's image entry points, and compares the
// command codes and payload bytes that reach the stream. The fixture's Written() and Codes()
// return only what was written since the last read, so each check sees the commands of the calls
// just before it. The device keeps an image run open between calls, so the order of the steps
// inside a test matters. The last two tests need no device: they call the translation and
// resolution reduction routines directly and check their numbers.
class ImageTest : public DrawTest {
 protected:
  engine::Owned<SURFOBJ> Bitmap(ULONG format, LONG w, LONG h) {
    return engine::Owned<SURFOBJ>(engine::CreateBitmap(format, w, h, false));
  }
  // Target and source get the same size, so nothing is stretched. Only the run check is called, no
  // pixels are sent, and the codes seen afterwards are those that open or close a run.
  BOOL Copy(SURFOBJ* source, LONG w, LONG h) {
    RECTL target{0, 0, w, h};
    return render::CheckLinkImage(pdev(), source, &target, render::kOpRop3, render::kRopSourceCopy,
                                  render::kCallCopy, w, h);
  }
};

TEST_F(ImageTest, BandsOfOneWidthOrFirstHeightShareARun) {
  engine::Owned<SURFOBJ> rgb = Bitmap(BMF_24BPP, 1000, 50);
  engine::Owned<SURFOBJ> indexed = Bitmap(BMF_8BPP, 10, 10);
  // The steps depend on each other: each one is judged against the run that the earlier steps left
  // open, so they can't be reordered or run alone.
  struct Step {
    SURFOBJ* source;
    LONG w, h;
    CodeList expected;
  };
  const Step steps[] = {
      {rgb.get(), 1000, 50, {"FF FA"}},
      {rgb.get(), 1000, 37, {}},            // same width
      {rgb.get(), 800, 50, {}},             // the first height
      {rgb.get(), 700, 20, {"FF F9", "FF FA"}},  // neither: a new run
      {indexed.get(), 10, 10, {"FF F9"}},   // not a direct-colour image
      {indexed.get(), 10, 10, {}},
  };
  // The 800 x 50 band follows one of height 37 and still joins, because its height is compared
  // with the 50 that opened the run. 700 x 20 matches neither, so FF F9 closes the old run before
  // FF FA opens the next. The 8-bit image only closes it, which is why its repeat writes nothing.
  for (const Step& step : steps) {
    ASSERT_TRUE(Copy(step.source, step.w, step.h));
    EXPECT_EQ(Codes(), step.expected) << step.w << " x " << step.h;
  }
}

TEST_F(ImageTest, DestinationRopWritesNothingAndEndsTheRun) {
  engine::Owned<SURFOBJ> rgb = Bitmap(BMF_24BPP, 8, 8);
  ASSERT_TRUE(Copy(rgb.get(), 8, 8));
  // Drops the command that opened the run, so that the next read holds only what the raster
  // operation adds.
  Written();
  RECTL target{0, 0, 8, 8};
  // Both bytes of 0xAAAA are the ROP that leaves the destination as it is, so there is nothing to
  // paint. The open run must still be closed.
  ASSERT_TRUE(render::Image_DrawROP_pdl(pdev(), nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, nullptr,
                                        nullptr, 0xAAAA));
  EXPECT_EQ(Codes(), CodeList{"FF F9"});
  // With the run already closed, the same call has nothing left to write.
  ASSERT_TRUE(render::Image_DrawROP_pdl(pdev(), nullptr, nullptr, nullptr, nullptr, &target, nullptr, nullptr, nullptr,
                                        nullptr, 0xAAAA));
  EXPECT_EQ(Codes(), CodeList{});
}

TEST_F(ImageTest, BlackAndWhiteRopsFillTheBoxCutByARectangleClip) {
  engine::Owned<CLIPOBJ> clip(engine::CreateRectClip(RECTL{0, 0, 50, 50}));
  // The target reaches from 40 to 90 across and the clip ends at 50, so the box left to fill is 40
  // to 50 by 10 to 20.
  RECTL target{40, 10, 90, 20};
  ASSERT_TRUE(render::Image_DrawROP_pdl(pdev(), nullptr, nullptr, clip.get(), nullptr, &target, nullptr, nullptr,
                                        nullptr, nullptr, 0x0000));
  const std::vector<Command> w = Written();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().code, "C G");
  // Offset 4 holds the right edge, here the clip's 50 instead of the target's 90. As the box
  // itself is cut, no clip command A B is needed, which the loop below confirms.
  EXPECT_EQ(w.back().view().i16(4), 50);
  for (const Command& c : w) EXPECT_NE(c.code, "A B");
}

// A source point left of the bitmap draws the part that exists where it belongs.
TEST_F(ImageTest, ANegativeSourcePointMovesTheTargetWithTheSource) {
  engine::Owned<SURFOBJ> rgb = Bitmap(BMF_24BPP, 200, 10);
  // The 100 columns asked for run from -5 to 94. The first five don't exist, so the left edge
  // moves from 100 to 105 and 95 columns remain.
  const POINTL from{-5, 0};
  const RECTL target{100, 100, 200, 110};
  ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb.get(), nullptr, 100, 10, &from, nullptr, &target, nullptr,
                                   nullptr, nullptr, render::kOpRop3, render::kRopSourceCopy));
  const std::vector<Command> w = Written();
  ASSERT_EQ(w.back().code, "C Q");
  const auto image = w.back().view();
  EXPECT_EQ(image.i16(0), 105);
  EXPECT_EQ(image.u16(16), 95);
  EXPECT_EQ(image.i16(4), 1) << "scale 1: no stretch";
}

TEST_F(ImageTest, SourcesWithoutTranslationMustBe24Bits) {
  engine::Owned<SURFOBJ> indexed = Bitmap(BMF_8BPP, 4, 4);
  const POINTL from{0, 0};
  const RECTL target{0, 0, 4, 4};
  // The argument after the target is the translation. It is null here, so 8-bit pixels have no way
  // to become colours and the call must fail.
  EXPECT_FALSE(render::DoSourceCopy(pdev(), nullptr, indexed.get(), nullptr, 4, 4, &from, nullptr, &target, nullptr,
                                    nullptr, nullptr, render::kOpRop3, render::kRopSourceCopy));
}

// Black-and-white images under ROP 0xB8 or 0xE2 with a solid brush go out as masks in the brush colour.
TEST_F(ImageTest, MaskRopsSendBlackAndWhiteImagesAsMasks) {
  // Nine pixels a row is one more than a byte of mask holds, so the test also covers the rounding
  // up to two bytes.
  engine::Owned<SURFOBJ> rgb = Bitmap(BMF_24BPP, 9, 2);
  BYTE* top = engine::BitmapRow(rgb.get(), 0);
  std::fill(top, top + 3, 0xFF);  // first pixel white
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0x0000FF));
  engine::Owned<XLATEOBJ> swap(engine::CreateSwapRedBlueXlate());
  const POINTL from{0, 0};
  const RECTL target{0, 0, 9, 2};
  struct Case {
    DWORD rop;
    BYTE polarity;
  };
  // The two ROPs are opposites: 0xB8 paints the brush where the source is black and keeps the
  // destination where it is white, 0xE2 the reverse. The mask bits are the same for both and only
  // the polarity byte differs.
  for (const Case c : {Case{0xB8, 1}, Case{0xE2, 0}}) {
    ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb.get(), nullptr, 9, 2, &from, nullptr, &target, swap.get(),
                                     brush.get(), nullptr, render::kOpRop3, c.rop));
    const std::vector<Command> w = Written();
    ASSERT_EQ(w.back().code, "C P");
    const auto mask = w.back().view();
    EXPECT_EQ(mask.u8(8), c.polarity);
    EXPECT_EQ(mask.u32(21), 4u) << "two rows of two bytes";
    EXPECT_EQ(mask.u8(29), 0x80) << "white is 1";
  }
  // A colour pixel makes it a colour image.
  top[3] = 0x80;
  // The second pixel is now 0x80 0 0, neither black nor white, so one bit can't hold it and the
  // same ROP falls back to C Q.
  ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb.get(), nullptr, 9, 2, &from, nullptr, &target, swap.get(),
                                   brush.get(), nullptr, render::kOpRop3, 0xB8));
  EXPECT_EQ(Codes().back(), "C Q");
}

// Rows translated on their way out come from the source area: its first row and first pixel, one
// row after another.
TEST_F(ImageTest, TranslatedRowsComeFromTheSourceArea) {
  engine::Owned<SURFOBJ> rgb32 = Bitmap(BMF_32BPP, 4, 3);
  // Each colour byte is 16 * y + x, so its hex digits read as row and column: 0x12 is row 1,
  // column 2. A wrong start or stride shows up in the bytes.
  for (LONG y = 0; y < 3; ++y)
    for (LONG x = 0; x < 4; ++x)
      std::fill_n(engine::BitmapRow(rgb32.get(), y) + 4 * x, 3, static_cast<BYTE>(16 * y + x));
  engine::Owned<XLATEOBJ> identity(engine::CreateIdentityXlate());
  const POINTL from{1, 1};
  const RECTL target{0, 0, 2, 2};
  ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, rgb32.get(), nullptr, 2, 2, &from, nullptr, &target,
                                   identity.get(), nullptr, nullptr, render::kOpRop3, render::kRopSourceCopy));
  std::vector<Command> w = Written();
  ASSERT_EQ(w.back().code, "C Q");
  const std::vector<BYTE>& image = w.back().payload;
  // Two rows of two 3-byte pixels make 12 bytes after the 58 before them. The fourth byte of each
  // source pixel is gone and rows of 6 bytes are not padded to 8.
  ASSERT_EQ(image.size(), 58u + 12);
  EXPECT_EQ(std::vector<BYTE>(image.begin() + 58, image.end()),
            (std::vector<BYTE>{0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x21, 0x21, 0x21, 0x22, 0x22, 0x22}));

  // A 4-bit mask whose first pixel is odd is realigned: pixels 1-4 of 0 1 0 1 1, white is 1.
  engine::Owned<SURFOBJ> nibbles = Bitmap(BMF_4BPP, 5, 2);
  for (LONG y = 0; y < 2; ++y) {
    BYTE* row = engine::BitmapRow(nibbles.get(), y);
    row[0] = 0x01;
    row[1] = 0x01;
    row[2] = 0x10;
  }
  // Index 0 becomes black and the other 15 white, so the translated image has two colours and can
  // go out as a mask.
  std::vector<ULONG> table(16, 0xFFFFFF);
  table[0] = 0;
  engine::Owned<XLATEOBJ> blackWhite(engine::CreateTableXlate(table));
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0x0000FF));
  const POINTL second{1, 0};
  const RECTL strip{0, 0, 4, 2};
  ASSERT_TRUE(render::DoSourceCopy(pdev(), nullptr, nibbles.get(), nullptr, 4, 2, &second, nullptr, &strip,
                                   blackWhite.get(), brush.get(), nullptr, render::kOpRop3, 0xB8));
  w = Written();
  ASSERT_EQ(w.back().code, "C P");
  // Pixels 1 to 4 are 1 0 1 1, which packed from the top bit give 0xB0. Each row starts on a new
  // byte, so the second row is at offset 30.
  EXPECT_EQ(w.back().view().u8(29), 0xB0);
  EXPECT_EQ(w.back().view().u8(30), 0xB0);
}

// Coded images of applications: the header carries their fields, the palette follows it, the
// pieces come after.
TEST_F(ImageTest, DirectImagesHeaderPaletteAndPieces) {
  const BYTE palette[6] = {1, 2, 3, 4, 5, 6};
  stream::KvtDirectImageHeader h{10.5, 20, {2, 0, 0, 2, 0, 0}, 300, 200, 0, 11, 8, 8, 4, 8, palette, 2};
  ASSERT_EQ(stream::kvtc_beginimage(s(), h), 0);
  const BYTE piece[4] = {9, 9, 9, 9};
  // The piece is added to the payload of the command already begun, so one command is expected at
  // the end.
  ASSERT_EQ(stream::kvtc_drawscanline(s(), piece, 4), 0);
  std::vector<BYTE> big(70000);
  // A piece of 70000 bytes is refused and adds nothing: the payload below still counts only the 4
  // bytes of the first.
  EXPECT_EQ(stream::kvtc_drawscanline(s(), big.data(), 70000), -1);
  const std::vector<Command> w = Written();
  ASSERT_EQ(w.size(), 1u);
  const auto image = w[0].view();
  EXPECT_EQ(w[0].payload.size(), 74u + 6u + 4u) << "the fixed part, the palette and the image";
  EXPECT_FLOAT_EQ(image.f32(0), 10.5f);
  EXPECT_EQ(image.u16(32), 300);
  EXPECT_EQ(image.u8(43), 11);
  EXPECT_EQ(image.u16(45), 2);
  // The palette starts right after the fixed 74 bytes, and the image data at 74 + 6 = 80.
  EXPECT_EQ(image.u32(49), 74u);
  EXPECT_EQ(image.u32(64), 80u);
  EXPECT_EQ(image.u8(74), 1);
  h.colorModel = 9;
  EXPECT_EQ(stream::kvtc_beginimage(s(), h), -1);
}

TEST(ImageXlate, TranslationFlagsAndRows) {
  engine::Owned<XLATEOBJ> identity(engine::CreateIdentityXlate());
  engine::Owned<XLATEOBJ> swap(engine::CreateSwapRedBlueXlate());
  engine::Owned<XLATEOBJ> rgb16(engine::CreateRgb565Xlate());
  // The results are sums of bits: 10 is 2 + 8 and 6 is 2 + 4. The 8-bit source gives 0.
  EXPECT_EQ(render::CheckXlateObj(identity.get(), 24), 2u);
  EXPECT_EQ(render::CheckXlateObj(identity.get(), 32), 10u);
  EXPECT_EQ(render::CheckXlateObj(swap.get(), 32), 6u);
  EXPECT_EQ(render::CheckXlateObj(rgb16.get(), 16), 2u);
  EXPECT_EQ(render::CheckXlateObj(swap.get(), 8), 0u);
  const BYTE bgr[6] = {1, 2, 3, 4, 5, 6};
  BYTE out[6] = {};
  render::XlateColor(bgr, out, swap.get(), 6, 24, 2);
  EXPECT_EQ(std::vector<BYTE>(out, out + 6), (std::vector<BYTE>{3, 2, 1, 6, 5, 4}));
  // Little-endian 0xF800, all five red bits set. They widen to a full 0xFF, and red comes first in
  // the output.
  const BYTE red565[2] = {0x00, 0xF8};
  render::XlateColor(red565, out, rgb16.get(), 2, 16, 1);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[2], 0x00);
  const BYTE bits[2] = {0b00111100, 0b10100000};
  BYTE shifted[1] = {};
  // Takes 8 bits from bit 3 on: 11100 from the first byte, then 101 from the second.
  render::ShiftLeft(bits, shifted, 8, 3);
  EXPECT_EQ(shifted[0], 0b11100101);
}

TEST(ResoConv, NewSizesAndWeights) {
  render::ResoConv conv;
  // A resolution of 0 must be refused.
  ASSERT_FALSE(render::ResoConv_Init(&conv, 1, 600, 0, 200));
  ASSERT_TRUE(render::ResoConv_Init(&conv, 1, 600, 600, 200));
  LONG w = 0, h = 0;
  // One inch at 600 dots: 200 pixels, but at most 14 source pixels to one.
  ASSERT_TRUE(render::ResoConv_GetNewSize(&conv, 4000, 300, 600, 600, &w, &h));
  // 4000 to 200 would be 20 to 1, so the width becomes 4000 / 14 rounded up, 286. The height, 300
  // to 200, is within the limit. The next call asks for the 20 to 1 directly and is refused.
  EXPECT_EQ(w, 286);
  EXPECT_EQ(h, 200);
  EXPECT_FALSE(render::ResoConv_CreateConvParam(&conv, 4000, 300, 200, 200));
  // Each output pixel covers 2.5 source pixels, with weights in 256ths. Pixel 2 is shared, 128 to
  // each side.
  const auto t = render::_rv_ComputeDDA(5, 2);
  EXPECT_EQ(t[0].first, 0);
  EXPECT_EQ(t[0].firstWeight, 256);
  EXPECT_EQ(t[0].last, 2);
  EXPECT_EQ(t[0].lastWeight, 128);
  EXPECT_EQ(t[1].first, 2);
  EXPECT_EQ(t[1].firstWeight, 128);
  EXPECT_EQ(t[1].last, 4);

  // Two rows of 4 grey levels into one row of 2 pixels: each the mean of its 2 x 2 block.
  ASSERT_TRUE(render::ResoConv_CreateConvParam(&conv, 4, 2, 2, 1));
  const BYTE rows[2][4] = {{0, 100, 200, 40}, {20, 60, 0, 0}};
  // Returns 0 while the output row still lacks source rows. The second call completes it: (0 + 100
  // + 20 + 60) / 4 = 45 and (200 + 40 + 0 + 0) / 4 = 60.
  EXPECT_EQ(render::ResoConv_ConvertData(&conv, rows[0], 4, 8), 0);
  EXPECT_EQ(render::ResoConv_ConvertData(&conv, rows[1], 4, 8), 2);
  EXPECT_EQ(conv.outputRow, (std::vector<BYTE>{45, 60}));
  EXPECT_EQ(render::ResoConv_ConvertData(&conv, rows[1], 4, 8), -1) << "every output row is finished";
}

}  // namespace
}  // namespace kvt::test
