// Golden payloads of the drawing writers not shown in drawing_commands_test.cpp: clip boxes, line
// widths and modes, colours, float paths, boxes, font matrices, strings and the glyph cache.
#include <functional>

#include "../stream_fixture.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Runs further drawing writers, mostly in pairs of an integer and a float form, and compares
// everything they put in the stream with a hand-built byte list. A row may chain several writers,
// and its expected bytes are then the commands joined in call order. Many payloads hold the offset
// of their own data, counted from the start of the payload, so adding or widening a field also
// changes that number.
struct DrawingMoreGolden {
  const char* name;
  std::function<BOOL(KvtStream*)> write;
  std::vector<BYTE> expected;
};

class DrawingGoldenMoreTest : public StreamTest, public ::testing::WithParamInterface<DrawingMoreGolden> {};

// The result is checked as well as the bytes. The rows join their calls with &&, so the first
// writer that fails ends the chain and its command and the later ones are missing from the output.
TEST_P(DrawingGoldenMoreTest, WritesTheExactBytes) {
  EXPECT_TRUE(GetParam().write(s()));
  EXPECT_EQ(Flushed(), GetParam().expected);
}

// Only the first byte is expected in the payload. The three padding bytes of the source row are
// dropped.
const BYTE kMaskRows[] = {0xC0, 0, 0, 0};  // one row of a 2-pixel brush, 32-bit padded

INSTANTIATE_TEST_SUITE_P(
    Commands, DrawingGoldenMoreTest,
    ::testing::Values(
        DrawingMoreGolden{"ClipBoxes",
               [](KvtStream* s) {
                 // Integer coordinates go out as 16-bit two's complement, so -1 becomes 0xFFFF.
                 // The float box keeps its values as 32-bit floats.
                 const RECTL box{-1, 2, 300, 400};
                 const RECTFL boxF{0.5f, 1, 2, 3};
                 return kvt_clipbox(s, &box) && kvt_clipboxF(s, &boxF) && kvt_clip(s);
               },
               Concat({Command('A', 'B', Le().u16(0xFFFF).u16(2).u16(300).u16(400)),
                       Command('A', 'b', Le().f32(0.5f).f32(1).f32(2).f32(3)), Command('A', 'C', {})})},
        DrawingMoreGolden{"LineWidthAndMiter",
               [](KvtStream* s) {
                 // The float miter limit goes out unchanged at 300.5, whereas the integer writer
                 // caps its limit at 255 to fit one byte.
                 return kvt_setlinewidth(s, 7) && kvt_setlinewidthF(s, 0.25f) && kvt_setlinemiterF(s, 300.5f);
               },
               Concat({Command('A', 'D', Le().u16(7)), Command('A', 'd', Le().f32(0.25f)),
                       Command('A', 'g', Le().f32(300.5f))})},
        DrawingMoreGolden{"FillDrawAndRasterModes",
               [](KvtStream* s) {
                 // Both fill modes must appear: a second call writes its own command and does not
                 // replace the first.
                 return kvt_setfillmode(s, 1) && kvt_setfillmode(s, 2) && kvt_setdrawmode(s, 3) &&
                        kvt_setropmode(s, 2, 0xCC) && kvt_setropmode(s, 3, 0xAACC);
               },
               Concat({Command('A', 'J', {1}), Command('A', 'J', {2}), Command('A', 'K', {3}),
                       Command('A', 'L', Le().u8(2).u32(0xCC)), Command('A', 'L', Le().u8(3).u32(0xAACC))})},
        DrawingMoreGolden{"BackColor", [](KvtStream* s) { return kvt_setbackcolor(s, kTargetPen, 2, 0x00332211); },
               Command('A', 'Q', {1, 2, 4, 0x11, 0x22, 0x33, 0})},
        DrawingMoreGolden{"FloatMaskPattern",
               [](KvtStream* s) {
                 // A brush 2 pixels wide and 1 high, 1 bit per pixel, with 4 bytes per row. The 23
                 // in the payload is where its bits start: 8 bytes of origin, 2 of target and
                 // colour tag, 4 of colour, 1 + 2 + 2 for the format and size, and 4 for the
                 // offset itself.
                 const KvtBrushBits brush{2, 1, 1, kMaskRows, 4, TRUE, nullptr, 0};
                 return kvt_setmaskpatternF(s, 0.5f, 2, kTargetPen, 0x0A0B0C, brush);
               },
               Command('A', 'o', Le().f32(0.5f).f32(2).u8(1).u8(4).u8(0x0C).u8(0x0B).u8(0x0A).u8(0).u8(1).u16(2).u16(1).u32(23).u8(0xC0))},
        DrawingMoreGolden{"FloatPathAndDraw",
               [](KvtStream* s) {
                 // POINTFIX has 4 fraction bits, so 16 is 1.0 and -8 is -0.5.
                 const POINTFIX line[] = {{16, 32}, {-8, 0}};
                 // Three points make one Bezier segment, and the curve command counts segments:
                 // its count is 1, while the line command above counts its 2 points.
                 const POINTFIX curve[] = {{0, 0}, {16, 16}, {32, 0}};
                 // The move also takes fixed-point values, so 8 goes out as 0.5. Drawing the path
                 // writes two commands, the draw mode and then the draw itself.
                 return kvt_newpath(s) && kvt_movetoF(s, 8, 8) && kvt_linetoF(s, line, 2) && kvt_curvetoF(s, curve, 3) &&
                        kvt_closepath(s) && kvt_drawpath(s, 1);
               },
               Concat({Command('B', 'A', {}), Command('B', 'b', Le().f32(0.5f).f32(0.5f)),
                       Command('B', 'p', Le().u16(2).u32(6).f32(1).f32(2).f32(-0.5f).f32(0)),
                       Command('B', 'u', Le().u16(1).u32(6).f32(0).f32(0).f32(1).f32(1).f32(2).f32(0)),
                       Command('B', 'C', {}), Command('A', 'K', {1}), Command('B', 'D', {})})},
        DrawingMoreGolden{"Boxes",
               [](KvtStream* s) {
                 const RECTL box{1, 2, 3, 4};
                 const RECTFL boxF{1.5f, 2, 3, 4};
                 // Each box is preceded by its own draw mode command.
                 return kvt_drawbox(s, 2, &box) && kvt_drawboxF(s, 1, &boxF);
               },
               Concat({Command('A', 'K', {2}), Command('C', 'G', Le().u16(1).u16(2).u16(3).u16(4)), Command('A', 'K', {1}),
                       Command('C', 'g', Le().f32(1.5f).f32(2).f32(3).f32(4))})},
        DrawingMoreGolden{"FloatEllipseAndItsFlatBox",
               [](KvtStream* s) {
                 // Centre and radii are halves of the box: 3 by 5 gives centre (1.5, 2.5) and
                 // radii 1.5 and 2.5, followed by a sweep from 0 to 360 degrees.
                 const RECTFL box{0, 0, 3, 5};
                 // With no width there is no ellipse to describe, so the writer falls back to the
                 // box command with the corners as given.
                 const RECTFL flat{0, 0, 0, 5};
                 return kvt_drawellipseF(s, 2, &box) && kvt_drawellipseF(s, 2, &flat);
               },
               Concat({Command('A', 'K', {2}), Command('C', 'c', Le().f32(1.5f).f32(2.5f).f32(1.5f).f32(2.5f).f32(0).f32(360)),
                       Command('A', 'K', {2}), Command('C', 'g', Le().f32(0).f32(0).f32(0).f32(5))})},
        DrawingMoreGolden{"FontMatrices",
               [](KvtStream* s) {
                 // The integer form narrows each entry to 16 bits: -12 becomes 0xFFF4.
                 const LONG m[6] = {12, 0, 0, -12, 5, 6};
                 const FLOATL mF[6] = {12.5f, 0, 0, -12.5f, 0, 1};
                 return kvt_setfontscale(s, m) && kvt_setfontscaleF(s, mF);
               },
               Concat({Command('D', 'B', Le().u16(12).u16(0).u16(0).u16(0xFFF4).u16(5).u16(6)),
                       Command('D', 'b', Le().f32(12.5f).f32(0).f32(0).f32(-12.5f).f32(0).f32(1))})},
        DrawingMoreGolden{"FixedAdvanceStrings",
               [](KvtStream* s) {
                 const WORD codes[] = {'h', 'i'};
                 // The length field counts bytes, so 2 codes give 4, and 13 is the offset of the
                 // codes: 2 + 2 + 1 + 2 + 2 + 4. The second call passes an advance of 30, but 0
                 // goes out for it. In the float form the wider position and advance move the
                 // codes to 19.
                 return kvt_drawstringA(s, 10, 20, 1, 30, codes, 2) && kvt_drawstringA(s, 10, 20, 2, 30, codes, 1) &&
                        kvt_drawstringAF(s, 0.5f, 1, 1, 2.5f, codes, 2);
               },
               Concat({Command('D', 'C', Le().u16(10).u16(20).u8(1).u16(30).u16(4).u32(13).u16('h').u16('i')),
                       Command('D', 'C', Le().u16(10).u16(20).u8(2).u16(0).u16(2).u32(13).u16('h')),
                       Command('D', 'c', Le().f32(0.5f).f32(1).u8(1).f32(2.5f).u16(4).u32(19).u16('h').u16('i'))})},
        DrawingMoreGolden{"FloatGlyphDataHeaders",
               [](KvtStream* s) {
                 const FLOATL offsets[] = {4, 0.5f};
                 // Two offsets select the longer header: they start at 24, and the glyph data
                 // follows at 24 + 2 * 4 = 32. A null offset list selects the other opcode, whose
                 // 27-byte header is followed directly by the data.
                 return kvt_drawDirectDataHeaderBF(s, 1, 2, 3, offsets, 2, 0) &&
                        kvt_drawDirectDataHeaderBF(s, 1, 2, 1, nullptr, 1, 0);
               },
               Concat({Command('D', 'f', Le().f32(1).f32(2).u8(1).u8(3).u16(2).u32(24).u32(32).u32(0).f32(4).f32(0.5f)),
                       Command('D', 'e', Le().f32(1).f32(2).u8(1).u32(0).u32(0).u16(1).u32(27).u32(0))})},
        DrawingMoreGolden{"GlyphCacheInSixtyFourByteUnits",
               [](KvtStream* s) {
                 // The b forms send the glyph number in units of 64, so 640 goes out as the 16-bit
                 // value 10, while the plain forms send 640 as a u32. The last 10 in the register
                 // command is not that number: it is the offset of the glyph data, 2 + 4 + 4.
                 return kvt_registcharb(s, 640, 0) && kvt_showcharb(s, 3, 4, 640) && kvt_showcharbF(s, 0.5f, 1, 640) &&
                        kvt_showchar(s, 3, 4, 640) && kvt_showcharF(s, 0.5f, 1, 640);
               },
               Concat({Command('D', 'L', Le().u16(10).u32(0).u32(10)), Command('D', 'M', Le().u16(3).u16(4).u16(10)),
                       Command('D', 'm', Le().f32(0.5f).f32(1).u16(10)), Command('D', 'I', Le().u16(3).u16(4).u32(640)),
                       Command('D', 'i', Le().f32(0.5f).f32(1).u32(640))})}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kvt::test
