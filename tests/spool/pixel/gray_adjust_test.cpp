/*
 * Checks gray lightness and contrast, pixel conversion to black or ink, and the white point and
 * gamma lookup against hand-worked bytes. The gray cases go through Adjust, which builds a
 * parameter record and then applies it to a buffer; the other tests call the conversions and the
 * lookup directly and share no state.
 */
#include "winnt4.0/spool/pixel/color/gray_adjust.h"

#include <gtest/gtest.h>

#include <vector>

#include "winnt4.0/spool/pixel/color/cst_param.h"

namespace {

std::vector<BYTE> Adjust(SHORT lightness, SHORT contrast, const std::vector<BYTE>& in) {
  LccGrayParam p{};
  // A failure here is recorded but does not stop the helper, so the conversion still runs.
  EXPECT_EQ(cil_Create_LCC_Param_sGray(&p, lightness, contrast), 0);
  std::vector<BYTE> out(in.size());
  cil_LCC_Conv_sGray(&p, in.data(), out.data(), static_cast<DWORD>(in.size()));
  return out;
}

TEST(GrayAdjust, LightnessAndContrast) {
  const std::vector<BYTE> in = {0, 1, 100, 128, 254, 255};
  EXPECT_EQ(Adjust(0, 0, in), in);
  // Lightness 40 adds 20 to each level, so 254 would reach 274 and is held at 255.
  EXPECT_EQ(Adjust(40, 0, in), (std::vector<BYTE>{20, 21, 120, 148, 255, 255}));
  // Contrast 100: gain 1.3, offset -76.5 (floored to -77 by the shift).
  EXPECT_EQ(Adjust(0, 100, in), (std::vector<BYTE>{0, 0, 53, 90, 254, 255}));
  // Contrast -100: black lifts to (1 - 0.7) x 255 = 76.
  EXPECT_EQ(Adjust(0, -100, {0})[0], 76);
  // Settings beyond -100..100 act as the limits.
  EXPECT_EQ(Adjust(-500, 300, in), Adjust(-100, 100, in));
  // A null pair copies.
  std::vector<BYTE> out(in.size());
  cil_LCC_Conv_sGray(nullptr, in.data(), out.data(), static_cast<DWORD>(in.size()));
  EXPECT_EQ(out, in);
  EXPECT_EQ(cil_Create_LCC_Param_sGray(nullptr, 0, 0), -1);
}

TEST(PixelOps, BlackAndInk) {
  const std::vector<BYTE> bgr = {255, 255, 255, 254, 255, 255, 0, 0, 0, 10, 200, 30};
  std::vector<BYTE> out(bgr.size());
  cil_ColorToBlack(bgr.data(), out.data(), 2, 2);
  // Only exact white survives: 254, 255, 255 is one step off in a single channel and still turns
  // black.
  EXPECT_EQ(out, (std::vector<BYTE>{255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const std::vector<BYTE> gray = {0, 1, 128, 255, 7, 9};
  std::vector<BYTE> ink(gray.size());
  cil_SGrayToDGray(gray.data(), ink.data(), 3, 2);
  // Ink is 255 minus gray, so 128 gives 127.
  EXPECT_EQ(ink, (std::vector<BYTE>{255, 254, 127, 0, 248, 246}));
}

TEST(WhitePointGammaIndexes, ResolveOnlyWithinTheTables) {
  LONG wp = -1, gm = -1;
  ASSERT_TRUE(cil_WpGmOfIndexes(2, 4, &wp, &gm));
  EXPECT_EQ(wp, 9300);
  EXPECT_EQ(gm, 26);
  ASSERT_TRUE(cil_WpGmOfIndexes(0, 0, &wp, &gm));
  EXPECT_EQ(wp, 5000);
  EXPECT_EQ(gm, 10);
  // Indexes the settings allow (white point below 6, gamma below 10) but the tables do not hold.
  for (auto [w, g] : {std::pair{3u, 0u}, std::pair{5u, 1u}, std::pair{0u, 5u}, std::pair{1u, 9u}}) {
    // Resetting both outputs for each pair exposes a failed lookup that writes either one.
    wp = gm = -1;
    EXPECT_FALSE(cil_WpGmOfIndexes(w, g, &wp, &gm));
    EXPECT_EQ(wp, -1);
    EXPECT_EQ(gm, -1);
  }
}

}  // namespace
