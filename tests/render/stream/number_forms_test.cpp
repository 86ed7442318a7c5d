// Operand-form tests, number conversions and the variable-length deltas of B0.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/render/stream/number_forms.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

TEST(VariableLength, EncodesTheBoundaryValues) {
  struct Case {
    LONG value;
    std::vector<BYTE> bytes;
  };
  // The first byte holds 0x80 if more follow, 0x40 for a negative value and six bits of magnitude;
  // later bytes hold seven bits each, with 0x80 on all but the last. 8190 is 63 * 128 + 126, hence
  // BF 7E. A magnitude of all ones moves to the next length, so 63 takes two bytes and 8191 takes
  // three.
  const Case cases[] = {{0, {0x00}},          {62, {0x3E}},           {-62, {0x7E}},
                        {63, {0x80, 0x3F}},   {-63, {0xC0, 0x3F}},    {8190, {0xBF, 0x7E}},
                        {8191, {0x80, 0xBF, 0x7F}}, {-32768, {0xC2, 0x80, 0x00}}, {32767, {0x81, 0xFF, 0x7F}}};
  for (const Case& c : cases) {
    BYTE out[4] = {};
    DWORD length = 0;
    ASSERT_TRUE(LONG2VariableLength(out, c.value, &length)) << c.value;
    EXPECT_EQ(std::vector<BYTE>(out, out + length), c.bytes) << c.value;
  }
  BYTE out[4];
  // The start value 9 proves that a refusal resets the length. 1048575 is all 20 bits set, the
  // magnitude three bytes could hold, and there is no longer form to move to.
  DWORD length = 9;
  EXPECT_FALSE(LONG2VariableLength(out, 1048575, &length));
  EXPECT_EQ(length, 0u);
}

TEST(OperandForms, IntegerFormOnlyForExactShorts) {
  EXPECT_TRUE(Check2Byte(-32768));
  EXPECT_TRUE(Check2Byte(32767));
  EXPECT_FALSE(Check2Byte(32768));
  EXPECT_FALSE(Check2Byte(-32769));

  const FLOATL exact[] = {1.0f, -32768.0f, 32767.0f};
  const FLOATL fraction[] = {1.0f, 2.5f};
  const FLOATL large[] = {32768.0f};
  // NaN compares false with both range limits, so a check that only looks for values outside the
  // range would let it pass.
  const FLOATL nan[] = {std::nanf("")};
  EXPECT_TRUE(CheckFloatParam(exact, 3));
  EXPECT_FALSE(CheckFloatParam(fraction, 2));
  EXPECT_FALSE(CheckFloatParam(large, 1));
  EXPECT_FALSE(CheckFloatParam(nan, 1));

  // POINTFIX counts sixteenths: 16 * 16 + 8 is 16.5 and has no integer form, while 32768 * 16 is
  // whole but one above the largest short.
  const POINTFIX half = {16 * 16 + 8, 0};
  const POINTFIX tooFar = {32768 * 16, 0};
  const POINTFIX lowest = {-32768 * 16, 16};
  EXPECT_FALSE(CheckPointfixParam(&half, 1));
  EXPECT_FALSE(CheckPointfixParam(&tooFar, 1));
  // Conversion drops the fraction bits and narrows the range, so it is run only on points that
  // passed the check.
  ASSERT_TRUE(CheckPointfixParam(&lowest, 1));
  POINTL converted;
  ConvertPointfixParam(&converted, &lowest, 1);
  EXPECT_EQ(converted.x, -32768);
  EXPECT_EQ(converted.y, 1);
}

TEST(OperandForms, EllipseNeedsEvenSides) {
  // Half of each side must be a whole number: a width of 3 gives 1.5 and is refused, while 4 by 6
  // gives 2 and 3.
  const RECTFL odd = {0, 0, 3, 4};
  const RECTFL even = {0, 0, 4, 6};
  const RECTFL fraction = {0.5f, 0, 4, 6};
  EXPECT_FALSE(CheckEllipseParam(&odd));
  EXPECT_TRUE(CheckEllipseParam(&even));
  EXPECT_FALSE(CheckEllipseParam(&fraction));
  // The sides of 65534 would not fit two bytes themselves, which shows that the limit applies to
  // the halves.
  const RECTFL widest = {-32767, -32767, 32767, 32767};  // half of each side is 32767
  EXPECT_TRUE(CheckEllipseParam(&widest));
}

TEST(OperandForms, LinetoDeltasStartAtTheCurrentPoint) {
  KvtStream s{};
  s.path.current = {30000, 0};
  // Each delta starts at the point before it: 30000 to -2000 is -32000, and back to 30000 is
  // 32000, so both fit. The far point gives -33000, although -3000 taken as a coordinate would
  // fit.
  const POINTL near[] = {{-2000, 0}, {30000, 0}};
  const POINTL far[] = {{-3000, 0}};
  EXPECT_TRUE(CheckLinetoVParam(&s, near, 2));
  EXPECT_FALSE(CheckLinetoVParam(&s, far, 1));
}

TEST(OperandForms, LinetoAndPitchDeltasStopAtTwoBytesOnBothSides) {
  struct Case { LONG delta; BOOL fits; };
  const Case cases[] = {{32767, TRUE}, {32768, FALSE}, {-32768, TRUE}, {-32769, FALSE}};
  for (const Case& c : cases) {
    KvtStream s{};
    // The start lies off the origin so that deltas and coordinates differ: a delta of 32767 ends
    // at x = 32867, beyond a short, and must still be accepted.
    s.path.current = {100, -100};
    const POINTL across[] = {{100 + c.delta, -100}};
    const POINTL down[] = {{100, -100 + c.delta}};
    EXPECT_EQ(CheckLinetoVParam(&s, across, 1), c.fits) << c.delta;
    EXPECT_EQ(CheckLinetoVParam(&s, down, 1), c.fits) << c.delta;
    // The first glyph is only the starting point, so two positions give one delta. Direction 1
    // tests x and direction 2 tests y.
    const POINTL glyphsAcross[] = {{100, -100}, {100 + c.delta, -100}};
    const POINTL glyphsDown[] = {{100, -100}, {100, -100 + c.delta}};
    EXPECT_EQ(CheckPitchParam(glyphsAcross, 2, 1), c.fits) << c.delta;
    EXPECT_EQ(CheckPitchParam(glyphsDown, 2, 2), c.fits) << c.delta;
  }
}

TEST(OperandForms, PitchTestsOnlyTheGivenDirection) {
  // The deltas are 10 across and 40000 down, so direction 1 passes; direction 3 tests both axes
  // and fails on the second.
  const POINTL glyphs[] = {{0, 0}, {10, 40000}};
  EXPECT_TRUE(CheckPitchParam(glyphs, 2, 1));
  EXPECT_FALSE(CheckPitchParam(glyphs, 2, 2));
  EXPECT_FALSE(CheckPitchParam(glyphs, 2, 3));
}

TEST(NumberConversions, FixedPointAndTransforms) {
  // The input 24 counts sixteenths, which is 1.5. Fix2Real returns the bit pattern of the float in
  // an integer, so BitsToFloat is needed before comparing; Fix2Fix16 multiplies by 4.
  EXPECT_EQ(BitsToFloat(Fix2Real(24)), 1.5f);
  EXPECT_EQ(Fix2Fix16(24), 96);
  EXPECT_EQ(BitsToFloat(LONG2FLOATLONG(-7)), -7.0f);
  EXPECT_EQ(Float2Long(LONG2FLOATLONG(-7)), -7);
  // Scale by 2, then translate by (10, 20): the row-vector product applies `a` first.
  const FLOATL a[6] = {2, 0, 0, 2, 0, 0};
  const FLOATOBJ b[6] = {1, 0, 0, 1, 10, 20};
  FLOATOBJ out[6];
  CombineXform(out, a, b);
  EXPECT_EQ(std::vector<FLOATOBJ>(out, out + 6), (std::vector<FLOATOBJ>{2, 0, 0, 2, 10, 20}));
  const FLOATL shift[6] = {1, 0, 0, 1, 5, 0};
  const FLOATOBJ rotate[6] = {0, 1, -1, 0, 0, 0};
  // Here the order shows in the offset: the shift to (5, 0) is then rotated to (0, 5). With the
  // rotation first it would stay (5, 0).
  CombineXform(out, shift, rotate);
  EXPECT_EQ(std::vector<FLOATOBJ>(out, out + 6), (std::vector<FLOATOBJ>{0, 1, -1, 0, 0, 5}));
}

TEST(CommandTable, CodesAreUniqueAndReadLittleEndian) {
  EXPECT_EQ(KvtSetStroke, 0x4941);
  EXPECT_EQ(KvtCtrlEnable, 0xF6FF);
  EXPECT_EQ(KvtPageStoringDispose, 0xEF00);
  std::set<uint16_t> codes;
  for (const KvtCommandInfo& info : kKvtCommands) {
    // The insert reports false for a code already seen, and the message names the writer of the
    // second entry.
    EXPECT_TRUE(codes.insert(info.code).second) << info.writer;
    EXPECT_EQ(info.code, CodeValue(info.first, info.second));
  }
  // An unknown code gives null, so a caller has to test the result before reading the length.
  EXPECT_EQ(FindCommand(CodeValue('Z', 'Z')), nullptr);
  ASSERT_NE(FindCommand(KvtSetJobInfo), nullptr);
  EXPECT_EQ(FindCommand(KvtSetJobInfo)->length, 1340u);
}

}  // namespace
}  // namespace kvt::test
