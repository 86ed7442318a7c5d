#include "winnt4.0/spool/pixel/color/few_color.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

TEST(FewColor, CountsUpToTheLimitThenGivesUp) {
  FewColorInfo f{};
  ASSERT_EQ(fewColor_init(&f, 1, 3, 0), 0);
  for (DWORD c : {kFewColorWhite, kRed, kGreen, kBlue, kFewColorWhite, kRed}) EXPECT_EQ(fewColor_countColorsOnPixel(&f, c), 0);
  EXPECT_EQ(f.count, 3);
  EXPECT_EQ(f.counting, 1u);
  EXPECT_EQ(f.slots[0], kRed);
  EXPECT_EQ(f.slots[3], kFewColorWhite);
  EXPECT_EQ(fewColor_countColorsOnPixel(&f, 0x123456), 0);
  EXPECT_EQ(f.counting, 0u);
  // White counts with white rule 1; any other rule fails.
  fewColor_init(&f, 1, 15, 1);
  fewColor_countColorsOnPixel(&f, kFewColorWhite);
  EXPECT_EQ(f.count, 1);
  fewColor_init(&f, 1, 15, 2);
  EXPECT_EQ(fewColor_countColorsOnPixel(&f, kRed), -1);
  EXPECT_EQ(fewColor_init(&f, 1, 16, 0), -1);
}

TEST(FewColor, ColourCountInThePageStart) {
  FewColorInfo f{};
  fewColor_init(&f, 1, 15, 0);
  for (DWORD c = 1; c <= 5; ++c) fewColor_countColorsOnPixel(&f, c);
  DWORD mode = 0;
  fewColor_addColorCountBits(&f, 2, &mode);
  EXPECT_EQ(mode, 82u);
  fewColor_addColorCountBits(&f, 1, &mode);
  EXPECT_EQ(mode, 1u);
  fewColor_giveup(&f);
  fewColor_addColorCountBits(&f, 2, &mode);
  EXPECT_EQ(mode, 2u);
}

TEST(FewColor, ScansEachDepth) {
  const std::vector<BYTE> palette = {255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0};  // white, red, green, blue
  struct Case {
    DWORD bits, width, lines;
    BOOL colorFlag;
    std::vector<BYTE> data;
    WORD count;
  };
  const Case cases[] = {
      {1, 10, 2, TRUE, {0x00, 0x00, 0x40, 0x00}, 1},  // white and one red pixel in row 2
      {4, 3, 2, TRUE, {0x01, 0x20, 0x33, 0x00}, 3},   // red, green, blue; the low nibble of the last byte is past the width
      {8, 4, 1, TRUE, {1, 1, 9, 0}, 2},               // red, and index 9 beyond the palette counts as black
      {24, 2, 2, TRUE, {255, 255, 255, 1, 2, 3, 1, 2, 3, 3, 2, 1}, 2},
      {24, 3, 1, FALSE, {10, 255, 10}, 1},            // gray bytes: 0x0A0A0A
      {8, 2, 1, FALSE, {0, 3}, 1},                    // palette of single gray bytes: 255 (white), 0
  };
  for (const Case& c : cases) {
    FewColorInfo f{};
    fewColor_init(&f, 1, 15, 0);
    EXPECT_EQ(fewColor_countColorsInDIB(&f, c.data.data(), c.width, c.lines, c.bits, c.colorFlag, palette.data(), 4), 0);
    EXPECT_EQ(f.count, c.count) << "bits " << c.bits;
  }
  FewColorInfo f{};
  fewColor_init(&f, 1, 15, 0);
  EXPECT_EQ(fewColor_countColorsInDIB(&f, nullptr, 1, 1, 24, TRUE, nullptr, 0), -1);
  EXPECT_EQ(fewColor_countColorsInDIB(&f, palette.data(), 1, 1, 8, TRUE, nullptr, 0), -1);
  EXPECT_EQ(fewColor_countColorsInDIB(&f, palette.data(), 1, 1, 16, TRUE, palette.data(), 4), -1);
}

TEST(FewColor, MergingRecords) {
  FewColorInfo page{}, object{};
  fewColor_init(&page, 1, 3, 0);
  fewColor_init(&object, 1, 15, 0);
  fewColor_countColorsOnPixel(&page, kRed);
  for (DWORD c : {kRed, kGreen}) fewColor_countColorsOnPixel(&object, c);
  EXPECT_EQ(fewColor_margeInfo(&page, &object), 0);
  EXPECT_EQ(page.count, 2);
  EXPECT_EQ(page.counting, 1u);
  // A record that gave up no longer knows its colours: the sum gives up as well.
  fewColor_init(&object, 1, 1, 0);
  for (DWORD c : {kBlue, kGreen}) fewColor_countColorsOnPixel(&object, c);
  EXPECT_EQ(fewColor_margeInfo(&page, &object), 0);
  EXPECT_EQ(page.counting, 0u);
}

}  // namespace
