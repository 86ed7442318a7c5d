/*
 * Checks the lightness, chroma and contrast conversion, the flat grey conversion and the byte
 * swap. The first tests look at the matrix and offsets that the settings produce, the next ones
 * send single pixels through them. Pixels are in blue, green, red order, while row 0 of the matrix
 * is red.
 */
#include "core/color/lcc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Bgr = std::array<BYTE, 3>;

Bgr Convert(const LccParam& p, Bgr in) {
  Bgr out{};
  cil_LCC_Conv_sBGR(&p, in.data(), out.data(), 1);
  return out;
}

// The expectation inside the helper reports a failed creation in whichever test uses it.
LccParam Make(SHORT lightness, SHORT chroma, SHORT contrast) {
  LccParam p{};
  EXPECT_EQ(cil_Create_LCC_Param_sBGR(&p, lightness, chroma, contrast), 0);
  return p;
}

TEST(LccParam, NeutralSettingsGiveTheIdentity) {
  const LccParam p = Make(0, 0, 0);
  for (int r = 0; r < 3; ++r) {
    // Coefficients are fixed-point numbers with 16 fraction bits, so 65536 stands for 1.0.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(p.coef[r][c], r == c ? 65536 : 0);
    EXPECT_EQ(p.offset[r], 0);
  }
  std::vector<BYTE> in(256 * 3), out(in.size());
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<BYTE>(i * 7 / 3);
  cil_LCC_Conv_sBGR(&p, in.data(), out.data(), 256);
  EXPECT_EQ(out, in);
}

TEST(LccParam, MatrixFollowsTheWeights) {
  // Chroma 50 and contrast 20: s = 1.5, k = 1.06; red row k*0.3 + s*0.7, (k - s)*0.59, (k - s)*0.11.
  const LccParam p = Make(40, 50, 20);
  // 0.318 + 1.05 = 1.368, times 65536 is 89653 once the cast drops the fraction.
  EXPECT_EQ(p.coef[0][0], static_cast<LONG>((1.06 * 0.3 + 1.5 * 0.7) * 65536));
  EXPECT_EQ(p.coef[0][1], static_cast<LONG>((1.06 - 1.5) * 0.59 * 65536));
  EXPECT_EQ(p.coef[2][2], static_cast<LONG>((1.06 * 0.11 + 1.5 * 0.89) * 65536));
  // Lightness 40 adds 20, half its value, and contrast adds -0.06 * 255 = -15.3, which leaves an
  // offset of 4.7.
  EXPECT_EQ(p.offset[1], static_cast<LONG>(((1 - 1.06) * 255 + 20) * 65536));
  // Negative chroma uses the gentler slope: -100 gives s = 0.5.
  const LccParam q = Make(0, -100, 0);
  EXPECT_EQ(q.coef[1][1], static_cast<LONG>((0.59 + 0.5 * 0.41) * 65536));
}

TEST(LccConvert, EdgeSettings) {
  // Contrast 100 gives k = 1.3 and an offset of -76.5, so white comes out as 331.5 - 76.5 = 255.
  EXPECT_EQ(Convert(Make(0, 0, 100), {255, 255, 255}), (Bgr{255, 255, 255}));
  // Here k is 0.7, and black is lifted by 0.3 * 255 = 76.5, cut to 76.
  EXPECT_EQ(Convert(Make(0, 0, -100), {0, 0, 0}), (Bgr{76, 76, 76}));
  // Chroma -100 moves pure red halfway to its grey (0.3 * 255 = 76.5): red 166, the others 38.
  EXPECT_EQ(Convert(Make(0, -100, 0), {0, 0, 255}), (Bgr{38, 38, 166}));
  // Settings beyond -100..100 act as the limits.
  const LccParam big = Make(300, 250, -400), limit = Make(100, 100, -100);
  EXPECT_EQ(0, std::memcmp(&big, &limit, sizeof big));
  // Results clamp to 0..255.
  EXPECT_EQ(Convert(Make(100, 0, 0), {250, 10, 0}), (Bgr{255, 60, 50}));
  EXPECT_EQ(Convert(Make(-100, 100, 0), {0, 0, 40}), (Bgr{0, 0, 18}));  // 1.7 x 40 - 50; the others below 0
}

TEST(LccConvert, NullArguments) {
  EXPECT_EQ(cil_Create_LCC_Param_sBGR(nullptr, 0, 0, 0), -1);
  const Bgr in{1, 2, 3};
  Bgr out{9, 9, 9};
  cil_LCC_Conv_sBGR(nullptr, in.data(), out.data(), 1);  // no parameters: a copy
  EXPECT_EQ(out, in);
  const LccParam p = Make(10, 10, 10);
  cil_LCC_Conv_sBGR(&p, nullptr, out.data(), 1);
  cil_LCC_Conv_sBGR(&p, in.data(), nullptr, 1);
  // Still the copy made above: a null source or target writes nothing.
  EXPECT_EQ(out, in);
}

TEST(FlatGray, EqualBytesKeepTheirValueOthersAreWeighted) {
  const std::vector<BYTE> in = {10, 20, 30, 7, 7, 7, 255, 255, 255, 0, 255, 0, 255, 0, 255, 1, 0, 0};
  std::vector<BYTE> out(6);
  cil_ColorToFlatGray(in.data(), out.data(), 3, 2);
  // Green alone gives 85 and blue with red 169, about a third per channel with the fraction
  // dropped, so {1, 0, 0} ends at 0.
  EXPECT_EQ(out, (std::vector<BYTE>{20, 7, 255, 85, 169, 0}));
}

TEST(ReverseEndian, SwapsAllFourBytes) {
  static_assert(ReverseEndian32(0x11223344u) == 0x44332211u);
  // The set top bit checks that no sign bits are dragged into the result.
  EXPECT_EQ(ReverseEndian32(0xFF000001u), 0x010000FFu);
}

}  // namespace
