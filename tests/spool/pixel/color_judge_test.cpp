#include "winnt4.0/spool/pixel/color/color_judge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GrayPixel, StrictAndTolerantTests) {
  struct Case {
    BYTE r, g, b;
    bool strict, vague;
  };
  const Case cases[] = {
      {7, 7, 7, true, true},         {100, 103, 98, false, true},  // mean 100.33, tolerance 5
      {200, 203, 199, false, false},                               // mean 200.67, tolerance 2: 203 > 202.67
      {200, 202, 199, false, true},  {0, 7, 0, false, true},       {0, 8, 0, false, false},
      {255, 254, 255, false, true},  {10, 20, 30, false, false},
      {200, 202, 198, false, true},  // mean 200, tolerance 2: both ends exactly at the tolerance
      {150, 154, 146, false, true},  // mean 150: the third band's tolerance is 5
      {191, 195, 189, false, true},  {192, 196, 188, false, false},  // the band changes at mean 192
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_ColoJudge_IsStrictGrayPixel(c.r, c.g, c.b), c.strict) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(_ColoJudge_IsVagueGrayPixel(c.r, c.g, c.b), c.vague) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(ColorJudge, FullColorData) {
  const std::vector<BYTE> gray = {1, 1, 1, 9, 9, 9, 98, 103, 100};  // the last is gray only within tolerance
  EXPECT_EQ(_ColorJudge_JudgeFullColorData(gray.data(), 3, 1, kJudgeStrict), kJudgeColor);
  EXPECT_EQ(_ColorJudge_JudgeFullColorData(gray.data(), 3, 1, kJudgeVague), kJudgeVagueGray);
  EXPECT_EQ(_ColorJudge_JudgeFullColorData(gray.data(), 2, 1, kJudgeStrict), kJudgeGray);
  EXPECT_EQ(_ColorJudge_JudgeFullColorData(gray.data(), 3, 0, kJudgeStrict), kJudgeGray);
}

TEST(ColorJudge, IndexedDataIsDecidedByThePaletteFirst) {
  const std::vector<BYTE> grayPalette = {0, 0, 0, 255, 255, 255};
  const std::vector<BYTE> colorPalette = {0, 0, 0, 255, 255, 255, 0, 0, 255, 0, 200, 0};
  const std::vector<BYTE> anyPixels = {0xFF, 0x00};
  EXPECT_EQ(_ColorJudge_JudgeIndexColorData(anyPixels.data(), 8, 2, grayPalette.data(), 2, 1, kJudgeStrict), kJudgeGray);
  // 4 bits: indexes 0 and 1 only are gray; index 2 (red) in the second nibble of row 2 makes colour.
  const std::vector<BYTE> nibbles = {0x01, 0x10, 0x02};
  EXPECT_EQ(_ColorJudge_JudgeIndexColorData(nibbles.data(), 2, 2, colorPalette.data(), 4, 4, kJudgeStrict), kJudgeGray);
  EXPECT_EQ(_ColorJudge_JudgeIndexColorData(nibbles.data(), 2, 3, colorPalette.data(), 4, 4, kJudgeVague), kJudgeColor);
  // 8 bits, and an index beyond the palette counts as black.
  const std::vector<BYTE> bytes = {1, 0, 200};
  EXPECT_EQ(_ColorJudge_JudgeIndexColorData(bytes.data(), 3, 1, colorPalette.data(), 4, 8, kJudgeVague), kJudgeVagueGray);
  EXPECT_EQ(_ColorJudge_JudgeIndexColorData(bytes.data(), 3, 1, colorPalette.data(), 4, 2, kJudgeVague), kJudgeNotJudged);
}

// A job whose page colour mode is open or fixed, recording when the page became colour.
struct FakeJob {
  int fixed = 0;
  int strict = 1;
  int setColor = 0;
  ColorJudgeJob Access() {
    return {this, [](void* j) { return static_cast<FakeJob*>(j)->fixed; },
            [](void* j) { return static_cast<FakeJob*>(j)->strict; },
            [](void* j) { ++static_cast<FakeJob*>(j)->setColor; }};
  }
};

TEST(ColorJudge, ObjectJudgementSetsTheColourModeAndCounts) {
  ColorJudgeInfo* info = nullptr;
  ASSERT_EQ(ColorJudge_InitColorJudgeInfo(&info), 0);
  EXPECT_EQ(info->result, 0);
  FewColorInfo few{};
  fewColor_init(&few, 1, 15, 0);
  FakeJob job;
  const ColorJudgeJob access = job.Access();
  const std::vector<BYTE> red = {0, 0, 255}, gray = {50, 50, 50};
  EXPECT_EQ(ColorJudge_JudgeObjectColor(info, &few, &access, gray.data(), 1, 1, nullptr, 0, kColorModelRgb24, 24), 0);
  EXPECT_EQ(info->result, kJudgeGray);
  EXPECT_EQ(job.setColor, 0);
  EXPECT_EQ(ColorJudge_JudgeObjectColor(info, &few, &access, red.data(), 1, 1, nullptr, 0, kColorModelRgb24, 24), 0);
  EXPECT_EQ(info->result, kJudgeColor);
  EXPECT_EQ(job.setColor, 1);
  EXPECT_EQ(few.count, 2);
  // An object that cannot be judged fails while the mode is open, and passes once it is fixed.
  EXPECT_EQ(ColorJudge_JudgeObjectColor(info, &few, &access, gray.data(), 1, 1, nullptr, 0, 3, 8), -1);
  job.fixed = 1;
  const std::vector<BYTE> blue = {255, 0, 0};
  EXPECT_EQ(ColorJudge_JudgeObjectColor(info, &few, &access, blue.data(), 1, 1, nullptr, 0, kColorModelRgb24, 24), 0);
  EXPECT_EQ(info->result, kJudgeNotJudged);
  EXPECT_EQ(few.count, 3);  // counting goes on after the page became colour
  // A counting failure fails the object.
  few.whiteRule = 5;
  EXPECT_EQ(ColorJudge_JudgeObjectColor(info, &few, &access, gray.data(), 1, 1, nullptr, 0, kColorModelRgb24, 24), -1);
  ColorJudge_DisposeColorJudgeInfo(&info);
  EXPECT_EQ(info, nullptr);
}

TEST(ColorJudge, GrayBalanceJudgementReusesTheStoredAnswer) {
  ColorJudgeInfo info{0};
  const std::vector<BYTE> red = {0, 0, 255}, gray = {50, 50, 50};
  EXPECT_EQ(ColorJudge_JudgeObjectColorForGrayH(&info, red.data(), 1, 1, kColorModelRgb24, 24, FALSE), kJudgeColor);
  EXPECT_EQ(ColorJudge_JudgeObjectColorForGrayH(&info, gray.data(), 1, 1, kColorModelRgb24, 24, TRUE), kJudgeColor);
  EXPECT_EQ(ColorJudge_JudgeObjectColorForGrayH(&info, gray.data(), 1, 1, kColorModelRgb24, 24, FALSE), kJudgeGray);
  EXPECT_EQ(ColorJudge_JudgeObjectColorForGrayH(&info, red.data(), 1, 1, kColorModelRgb24, 24, TRUE), kJudgeGray);
  EXPECT_EQ(ColorJudge_JudgeObjectColorForGrayH(&info, gray.data(), 1, 1, 11, 8, FALSE), -1);
}

}  // namespace
