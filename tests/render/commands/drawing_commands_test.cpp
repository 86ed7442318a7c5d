// Golden payloads of the drawing commands, the path state they keep and the splits of long lists.
#include <functional>

#include "../stream_fixture.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Checks the drawing writers at three levels. The table compares complete payloads of single
// writers; the path tests then follow the current point from call to call and count how long lists
// are split; the image tests read chosen header fields and check them against the size and
// position of the data. Offsets inside a payload count from its first byte, after the 6-byte
// command header.
struct DrawingGolden {
  const char* name;
  std::function<BOOL(KvtStream*)> write;
  std::vector<BYTE> expected;
};

class DrawingGoldenTest : public StreamTest, public ::testing::WithParamInterface<DrawingGolden> {};

// A writer must both return TRUE and match byte for byte, since a correct prefix followed by a
// failure would otherwise look like a short payload.
TEST_P(DrawingGoldenTest, WritesTheExactBytes) {
  EXPECT_TRUE(GetParam().write(s()));
  EXPECT_EQ(Flushed(), GetParam().expected);
}

const BYTE kBrushRows[] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};  // 2 rows, 32-bit padded, stored bottom-up
// Entries are read as 0x00RRGGBB-style words but written low byte first and without the top byte:
// 0x00445566 goes out as 66 55 44.
const ULONG kPalette[] = {0x00112233, 0x00445566};

INSTANTIATE_TEST_SUITE_P(
    Commands, DrawingGoldenTest,
    ::testing::Values(
        DrawingGolden{"SolidColor", [](KvtStream* s) { return kvt_setsolidcolor(s, 1, kTargetBrush, 0x00CCBBAA); },
               Command('A', 'M', {1, 2, 4, 0xAA, 0xBB, 0xCC, 0})},
        DrawingGolden{"HatchUnknownIsSolid",
               [](KvtStream* s) { return kvt_sethatchpattern(s, {-1, 2}, kTargetBrush, 0x030201, 9); },
               Command('A', 'N', Le().u16(0xFFFF).u16(2).u8(2).u8(4).u8(1).u8(2).u8(3).u8(0).u8(1))},
        DrawingGolden{"HatchCross", [](KvtStream* s) { return kvt_sethatchpatternF(s, 0.5f, 0, kTargetPen, 0, 4); },
               Command('A', 'n', Le().f32(0.5f).f32(0).u8(1).u8(4).u8(0).u8(0).u8(0).u8(0).u8(6))},
        DrawingGolden{"CapsAndJoins",
               [](KvtStream* s) {
                 // Cap and join numbers are translated on the way out: cap 0 becomes 2, cap 2
                 // becomes 1, and join 1 becomes 3.
                 kvt_setlinecap(s, 0);
                 kvt_setlinecap(s, 2);
                 return kvt_setlinejoin(s, 1);
               },
               Concat({Command('A', 'E', {2}), Command('A', 'E', {1}), Command('A', 'F', {3})})},
        DrawingGolden{"MiterLimitIsClamped", [](KvtStream* s) { return kvt_setlinemiter(s, 300); },
               Command('A', 'G', {255})},
        DrawingGolden{"SolidStyle", [](KvtStream* s) { return kvt_setlinestyle(s, 0, 0, nullptr, 0); },
               Command('A', 'H', {1, 0, 0, 0, 0, 0, 0, 0})},
        DrawingGolden{"CosmeticStyleStartingWithAGap",
               [](KvtStream* s) {
                 // The list starts with a gap of 3, while the command starts with a dash, so the
                 // last entry moves to the front: 1, 3. The start position grows by that entry to
                 // skip it, giving 2 + 1 = 3. Cosmetic lengths are multiplied by 24, hence a start
                 // of 72 and the lengths 24 and 72.
                 const LONG dashes[] = {3, 1};
                 return kvt_setlinestyle(s, kLineStartGap, 2, dashes, 2);
               },
               Command('A', 'H', Le().u8(6).u16(72).u8(2).u32(8).u16(24).u16(72))},
        DrawingGolden{"FloatStyle",
               [](KvtStream* s) {
                 // The same rotation without the factor of 24: the start is 0.5 + 1 = 1.5 and the
                 // lengths go out as 1 and 3. They begin at offset 10, after 1 + 4 + 1 + 4 bytes.
                 const FLOATL dashes[] = {3, 1};
                 return kvt_setlinestyleF(s, kLineGeometric | kLineStartGap, 0.5f, dashes, 2);
               },
               Command('A', 'h', Le().u8(6).f32(1.5f).u8(2).u32(10).f32(1).f32(3))},
        DrawingGolden{"MaskPatternTopRowFirst",
               [](KvtStream* s) {
                 // The FALSE marks the rows as bottom-up. The payload wants the top row first, so
                 // the second stored row, 0x0F, precedes 0xF0, each without its padding.
                 const KvtBrushBits brush{4, 2, 1, kBrushRows, 4, FALSE, nullptr, 0};
                 return kvt_setmaskpattern(s, {0, 0}, kTargetBrush, 0x010203, brush);
               },
               Command('A', 'O', Le().u16(0).u16(0).u8(2).u8(4).u8(3).u8(2).u8(1).u8(0).u8(1).u16(4).u16(2).u32(19).u8(0x0F).u8(0xF0))},
        DrawingGolden{"RasterPatternFromA4BitPalette",
               [](KvtStream* s) {
                 // Two 4-bit pixels, high half first: index 1, then index 0. They are expanded to
                 // 3 bytes each, so the data length is 6 and the colours appear as 66 55 44, 33 22
                 // 11.
                 const BYTE pixels[] = {0x10};
                 const KvtBrushBits brush{2, 1, 4, pixels, 4, TRUE, kPalette, 2};
                 return kvt_setrasterpattern(s, {1, 1}, kTargetBrush, brush);
               },
               Command('A', 'P', Le().u16(1).u16(1).u8(2).u8(4).u8(8).u16(2).u16(1).u8(1).u32(6).u32(20).u8(0x66).u8(0x55).u8(0x44).u8(0x33).u8(0x22).u8(0x11))},
        DrawingGolden{"ZeroWidthEllipseIsABox",
               [](KvtStream* s) {
                 // Left equals right, so the box command is written in place of the ellipse, after
                 // the same draw mode.
                 const RECTL box{10, 10, 10, 20};
                 return kvt_drawellipse(s, 2, &box);
               },
               Concat({Command('A', 'K', {2}), Command('C', 'G', Le().u16(10).u16(10).u16(10).u16(20))})},
        DrawingGolden{"Ellipse",
               [](KvtStream* s) {
                 // Centre (20, 30) is the middle of the box, and the radii 10 and 20 are half its
                 // width and height.
                 const RECTL box{10, 10, 30, 50};
                 return kvt_drawellipse(s, 3, &box);
               },
               Concat({Command('A', 'K', {3}), Command('C', 'C', Le().u16(20).u16(30).u16(10).u16(20).u16(0).u16(360))})},
        DrawingGolden{"FontNumberHasBit0", [](KvtStream* s) { return kvt_setfont(s, 4); }, Command('D', 'A', {5, 0})},
        DrawingGolden{"StringWithPositions",
               [](KvtStream* s) {
                 // The first point goes out in full and the others as distances from it, not from
                 // their neighbour: 110 - 100 = 10 and 125 - 100 = 25. That makes 2 distances for
                 // 3 codes. They start at 17, and the codes follow at 17 + 2 * 2 = 21.
                 const POINTL points[] = {{100, 7}, {110, 7}, {125, 7}};
                 const WORD codes[] = {'a', 'b', 'c'};
                 return kvt_drawstringB(s, points, 1, codes, 3);
               },
               Command('D', 'D', Le().u16(100).u16(7).u8(1).u16(2).u32(17).u16(6).u32(21).u16(10).u16(25).u16('a').u16('b').u16('c'))},
        DrawingGolden{"FloatStringWithPositions",
               [](KvtStream* s) {
                 // Passing 2 makes the distances run along y, so 9 - 7 = 2 is sent. Distances are
                 // 4-byte floats here, which puts the codes at 21 + 4 = 25.
                 const POINTL points[] = {{100, 7}, {100, 9}};
                 const WORD codes[] = {'a', 'b'};
                 return kvt_drawstringBF(s, points, 2, codes, 2);
               },
               Command('D', 'd', Le().f32(100).f32(7).u8(1).u16(1).u32(21).u16(4).u32(25).f32(2).u16('a').u16('b'))},
        DrawingGolden{"BitmapGlyphRecord",
               [](KvtStream* s) {
                 // A 10-pixel row needs 2 bytes, so 10 rows take 20.
                 std::vector<BYTE> rows(20, 0xAA);
                 const KvtBitmapGlyph glyph{1, -2, 10, 10, rows.data()};
                 // The header announces the size of a glyph record that the next call appends
                 // without a command header of its own, so KvtBitmapGlyphSize must agree with what
                 // kvt_drawbitmapdata writes. Here that is 18 bytes of glyph header, 20 of rows
                 // and 2 of padding, 40 in all. Fields inside the record are big-endian, unlike
                 // the command around it.
                 return kvt_drawDirectDataHeaderB(s, 5, 6, 1, nullptr, 1, KvtBitmapGlyphSize(glyph)) &&
                        kvt_drawbitmapdata(s, glyph);
               },
               Command('D', 'E', Le().u16(5).u16(6).u8(1).u32(0).u16(1).u32(19).u32(40)
                                     .bytes({0x00, 0x40, 0x00, 0x28, 0x3F, 0x80, 0, 0, 0xC0, 0x00, 0, 0, 0, 10, 0, 10, 2, 1})
                                     .bytes(std::vector<BYTE>(20, 0xAA)).u8(0x11).u8(0x11))},
        DrawingGolden{"OutlineGlyphRecord",
               [](KvtStream* s) {
                 // Outline points gain two fraction bits in the record: 16, which is 1.0, becomes
                 // 64 (00 40), and -16 becomes FF C0.
                 const POINTFIX points[] = {{16, 32}, {-16, 0}};
                 // Types are packed two to a byte, high half first: 1, 2, 3 give 12 30. Two bytes
                 // of 22 then round the 18-byte record up to 20.
                 const BYTE types[] = {1, 2, 3};
                 const KvtOutlineGlyph glyph{points, 2, types, 3, TRUE, TRUE, FALSE};
                 // The size must be known before the record is written, as with bitmap glyphs: 20
                 // stands in the register command ahead of the 20 bytes.
                 return kvt_registchar(s, 128, KvtOutlineGlyphSize(glyph)) && kvt_drawoutlinedata(s, glyph);
               },
               Command('D', 'H', Le().u32(128).u32(20).u32(12)
                                     .bytes({0x01, 0x00, 0x00, 0x14, 0, 2, 0, 3, 0x00, 0x40, 0x00, 0x80, 0xFF, 0xC0, 0x00, 0x00, 0x12, 0x30, 0x22, 0x22}))}),
    [](const auto& info) { return info.param.name; });

TEST_F(StreamTest, PathStateAndDeltas) {
  kvt_newpath(s());
  kvt_moveto(s(), 100, 100);
  // As steps from the current point these are (62, 0) and (-63, -63). 62 and 0 fit one byte each,
  // while -63 takes two, C0 3F, so the data is 6 bytes long and starts at offset 10.
  const POINTL points[] = {{162, 100}, {99, 37}};
  ASSERT_TRUE(kvt_linetoV(s(), points, 2));
  // The current point must move to the last point of the list, since the next relative line is
  // measured from it.
  EXPECT_EQ(s()->path.current.x, 99);
  EXPECT_TRUE(s()->path.currentIntegral);
  // 24 is 1.5 in fixed point, so the new start of the figure is not on a whole unit.
  kvt_movetoF(s(), 24, 0);
  EXPECT_FALSE(s()->path.startIntegral);
  kvt_closepath(s());
  // Closing leads back to the start point, which is fractional here, so the current point must not
  // be reported as integral.
  EXPECT_FALSE(s()->path.currentIntegral);
  EXPECT_EQ(Flushed(), Concat({Command('B', 'A', {}), Command('B', 'B', Le().u16(100).u16(100)),
                               Command('B', '0', Le().u16(2).u32(6).u32(10).u8(0x3E).u8(0x00).u8(0xC0).u8(0x3F).u8(0xC0).u8(0x3F)),
                               Command('B', 'b', Le().f32(1.5f).f32(0)), Command('B', 'C', {})}));
  const POINTL far[] = {{40000, 0}};
  EXPECT_FALSE(kvt_linetoV(s(), far, 1)) << "a delta beyond 16 bits is refused";
}

TEST_F(StreamTest, LongPointListsAreSplit) {
  // The count field has 16 bits, so 70000 points need two commands: 65535 and 4465.
  std::vector<POINTL> lines(70000, POINTL{1, 2});
  ASSERT_TRUE(kvt_lineto(s(), lines.data(), 70000));
  const std::vector<BYTE> out = Flushed();
  // Each command costs 12 bytes before its points: 6 of header, 2 of count and 4 of data offset. A
  // point takes 4 bytes.
  ASSERT_EQ(out.size(), 2 * 12u + 4u * 70000);
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 8), (Le().u8('B').u8('P').u32(6 + 4 * 65535).u16(65535)).b);
  const size_t second = 12 + 4 * 65535;
  EXPECT_EQ(std::vector<BYTE>(out.begin() + second, out.begin() + second + 8), (Le().u8('B').u8('P').u32(6 + 4 * 4465).u16(4465)).b);
}

TEST_F(StreamTest, LongCurvesGoOutInFullCommandsFirst) {
  // The segment count also has 16 bits, and 65538 is just beyond it. The first command takes 21845
  // segments, which are 65535 points, and the remaining 43693 fit in one count.
  const DWORD n = 3 * 65536 + 6;  // 65538 segments: one command of 21845, then 43693
  std::vector<POINTL> curve(n, POINTL{0, 0});
  ASSERT_TRUE(kvt_curveto(s(), curve.data(), n));
  const std::vector<BYTE> out = Flushed();
  ASSERT_EQ(out.size(), 2 * 12u + 12u * 65538);
  // Puts the 16-bit little-endian count at the start of the payload back together.
  EXPECT_EQ(out[6] | out[7] << 8, 21845);
  const size_t second = 12 + 12 * 21845;
  EXPECT_EQ(out[second + 6] | out[second + 7] << 8, 43693);
}

TEST_F(StreamTest, UnsupportedPatternFormatFailsAndWritesNothing) {
  const BYTE rows[4] = {};
  // Raster patterns carry colours, and this 1-bit brush comes without a palette.
  const KvtBrushBits oneBit{8, 1, 1, rows, 4, TRUE, nullptr, 0};
  EXPECT_FALSE(kvt_setrasterpattern(s(), {0, 0}, kTargetBrush, oneBit));
  // The high half of 0x70 is index 7, but the palette has 2 entries.
  const BYTE outside[1] = {0x70};
  const KvtBrushBits badIndex{2, 1, 4, outside, 4, TRUE, kPalette, 2};
  EXPECT_FALSE(kvt_setrasterpatternF(s(), 0, 0, kTargetBrush, badIndex));
  // Both refusals must come before the command header is written, or a header without its payload
  // would remain in the stream.
  EXPECT_TRUE(Flushed().empty());
}

// Reads the u32 at a payload offset of the first command in `out`.
DWORD PayloadU32(const std::vector<BYTE>& out, size_t offset) {
  // Skips the command header. An offset of -4 wraps in size_t and the sum comes out as 2, which is
  // the position of the length field; ImageLayouts relies on this.
  const size_t at = 6 + offset;
  // The top byte is widened to DWORD first, because shifting an int value of 0x80 or more by 24
  // would reach the sign bit.
  return out[at] | out[at + 1] << 8 | out[at + 2] << 16 | DWORD(out[at + 3]) << 24;
}

TEST_F(StreamTest, ImageLayouts) {
  const KvtPlacement at{10, 20, {1, 0, 0, 1, 0, 0}};
  struct Case {
    const char* name;
    ULONG bits, width, height;
    DWORD item;
    BYTE model, bitsField;
    WORD method;
    DWORD rowBytes;
  };
  // rowBytes is the packed row without the source stride: 5 pixels of 4 bits round up to 3 bytes,
  // expanded to 8 bits they take 5, 5 RGB pixels take 15, and 9 single bits take 2.
  const Case cases[] = {
      {"4-bit expanded for ALLA", 4, 5, 3, 1, 11, 8, 8, 5},
      {"4-bit kept without compression", 4, 5, 3, 0, 11, 4, 1, 3},
      {"RGB rows count 24 bits", 24, 5, 3, 2, 4, 8, 4, 15},
      {"1-bit", 1, 9, 2, 0, 11, 1, 1, 2},
  };
  for (const Case& c : cases) {
    // Sets the fixture up again for each case, so offsets are counted from the first command of an
    // otherwise empty stream.
    SetUp();
    s()->pageCtrl.imageRotation = 7;
    std::vector<BYTE> pixels(64 * 3, 0x5A);
    // The source stride is 16 in every case, wider than the packed rows, so copying the stride
    // along would break the size checks.
    const KvtImageSource image{pixels.data(), 16, c.bits, 0, c.width, c.height, kPalette, 2};
    ASSERT_TRUE(kvt_drawimage(s(), at, image, nullptr, c.item)) << c.name;
    const std::vector<BYTE> out = Flushed();
    const bool indexed = c.bits <= 8;
    // Two palette entries of 3 bytes. The palette is handed over for the 24-bit case too but must
    // not be written there.
    const DWORD pal = indexed ? 6 : 0;
    EXPECT_EQ(out[6 + 27], c.model) << c.name;
    EXPECT_EQ(out[6 + 38], c.bitsField) << c.name;
    EXPECT_EQ(out[6 + 52], c.method) << c.name;
    EXPECT_EQ(PayloadU32(out, 40), c.rowBytes * c.height) << c.name;
    // The image data starts after the 58-byte header and the palette, so its offset moves with the
    // palette size.
    EXPECT_EQ(PayloadU32(out, 48), 58 + pal) << c.name;
    EXPECT_EQ(PayloadU32(out, 54), 0u) << c.name << ": small images carry no rotation flag";
    EXPECT_EQ(out.size(), 6 + 58 + pal + c.rowBytes * c.height) << c.name << ": length matches the header";
    // The -4 reads the length in the command header, which must count everything after those 6
    // bytes.
    EXPECT_EQ(PayloadU32(out, -4), out.size() - 6) << c.name;
  }
}

TEST_F(StreamTest, ImageRotationFlagOnlyForLargeEightBitImages) {
  const KvtPlacement at{0, 0, {1, 0, 0, 1, 0, 0}};
  // The images are 64000 and 65000 bytes large, one on each side of the limit. Only the larger one
  // carries the page's rotation value.
  for (ULONG width : {64u, 65u}) {
    SetUp();
    s()->pageCtrl.imageRotation = 1;
    std::vector<BYTE> pixels(width * 1000);
    const KvtImageSource image{pixels.data(), static_cast<LONG>(width), 8, 0, width, 1000, kPalette, 2};
    ASSERT_TRUE(kvt_drawimage(s(), at, image, nullptr, 0));
    EXPECT_EQ(PayloadU32(Flushed(), 54), width == 65 ? 1u : 0u) << width;
  }
}

TEST_F(StreamTest, ImageRowsAndMasksShiftToBitZero) {
  const KvtPlacement at{1.5f, 2, {1, 0, 0, 1, 0, 0}};
  const BYTE maskBits[] = {0b00111100, 0b11000000};
  // The mask starts at bit 2 and is 6 bits wide, so it ends exactly with the first byte. Its bits
  // 111100 are moved to the top of the byte, giving 11110000, and the second source byte is not
  // used.
  const KvtImageSource mask{maskBits, 2, 1, 2, 6, 1, nullptr, 0};
  ASSERT_TRUE(kvt_drawimagemaskF(s(), at, mask, 1));
  EXPECT_EQ(Flushed(), Command('C', 'p', Le().f32(1.5f).f32(2).u16(6).u16(1).u8(1).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0)
                                             .u32(1).u32(45).u8(0b11110000)));
}

TEST_F(StreamTest, ImageWithMaskPlacesTheParts) {
  const KvtPlacement at{0, 0, {1, 0, 0, 1, 0, 0}};
  const BYTE maskBits[] = {0x80, 0x40};
  const BYTE pixels[] = {0x01, 0x00};
  // 2 pixels wide against an image 1 pixel wide. The refusal must leave no bytes, because the
  // offsets below assume that the accepted image is the first command.
  const KvtImageSource mask{maskBits, 1, 1, 0, 2, 2, nullptr, 0};
  const KvtImageSource image{pixels, 1, 8, 0, 1, 2, kPalette, 2};
  EXPECT_FALSE(kvt_drawimageF(s(), at, image, &mask, 0)) << "a mask of another size";
  const KvtImageSource fitting{maskBits, 1, 1, 0, 1, 2, nullptr, 0};
  ASSERT_TRUE(kvt_drawimageF(s(), at, image, &fitting, 0));
  const std::vector<BYTE> out = Flushed();
  EXPECT_EQ(out[6 + 36], 2);
  EXPECT_EQ(PayloadU32(out, 38), 2u);       // mask bytes
  // The parts follow each other without gaps: the mask at 74 takes 2 bytes, the palette at 76
  // takes 2 * 3, and the image starts at 82.
  EXPECT_EQ(PayloadU32(out, 49), 76u);      // palette after the mask
  EXPECT_EQ(PayloadU32(out, 60), 74u);      // mask offset
  EXPECT_EQ(PayloadU32(out, 64), 82u);      // image offset
  EXPECT_EQ(std::vector<BYTE>(out.begin() + 6 + 74, out.end()),
            (std::vector<BYTE>{0x80, 0x40, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x01, 0x00}));
}

}  // namespace
}  // namespace kvt::test
