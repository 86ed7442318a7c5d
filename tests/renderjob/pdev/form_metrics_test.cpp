/*
 * Checks how paper sizes and margins become a form's imageable rectangle, and how that rectangle
 * turns for landscape. Sizes go in as tenths of a millimetre, and most checks convert the form's
 * fields back with PSRealToDeciMM. Separate tests cover custom paper margins, size matching and
 * halftone pattern codes.
 */
#include "winnt4.0/render/pdev/form_metrics.h"

#include <gtest/gtest.h>

namespace kvt::render {
namespace {

// A paper whose four default margins all differ: left 10, top 20, right 30, bottom 40.
constexpr POINT kFirst{10, 20};
constexpr POINT kSecond{30, 40};

TEST(FormMetrics, DefaultMarginPointsAreLeftTopThenRightBottom) {
  const PaperMargins m = MarginsFromDefaultPoints(kFirst, kSecond, false);
  EXPECT_EQ(m.left, 10);
  EXPECT_EQ(m.top, 20);
  EXPECT_EQ(m.right, 30);
  EXPECT_EQ(m.bottom, 40);
  FormMetrics form{};
  SetFormFromPaper(&form, 2100, 2970, m);
  EXPECT_EQ(PSRealToDeciMM(form.imageableLeft), 10);
  EXPECT_EQ(PSRealToDeciMM(form.imageableTop), 20);
  // Right and bottom are edges measured from the paper's top left corner, not margins: 2070 and
  // 2930.
  EXPECT_EQ(PSRealToDeciMM(form.imageableRight), 2100 - 30);
  EXPECT_EQ(PSRealToDeciMM(form.imageableBottom), 2970 - 40);
}

TEST(FormMetrics, FullBleedImageableAreaIsThePaper) {
  FormMetrics form{};
  SetFormFromPaper(&form, 2100, 2970, MarginsFromDefaultPoints(kFirst, kSecond, true));
  EXPECT_EQ(form.imageableLeft, 0);
  EXPECT_EQ(form.imageableTop, 0);
  // Compared without converting back, so rounding cannot hide a difference.
  EXPECT_EQ(form.imageableRight, form.paperWidth);
  EXPECT_EQ(form.imageableBottom, form.paperLength);
}

TEST(FormMetrics, LandscapeTurnsThePortraitTopToTheLeft) {
  FormMetrics form{};
  SetFormFromPaper(&form, 2100, 2970, MarginsFromDefaultPoints(kFirst, kSecond, false));
  // Turns the form in place, so it must be filled first. The 2060 by 2910 area becomes 2910 by
  // 2060.
  AdjustPrinterFormLandscape(&form);
  EXPECT_EQ(form.landscape, 1u);
  EXPECT_EQ(PSRealToDeciMM(form.paperWidth), 2970);
  EXPECT_EQ(PSRealToDeciMM(form.paperLength), 2100);
  EXPECT_EQ(PSRealToDeciMM(form.imageableLeft), 20);            // old top
  EXPECT_EQ(PSRealToDeciMM(form.imageableTop), 30);             // old right margin
  EXPECT_EQ(PSRealToDeciMM(form.imageableRight), 2970 - 40);    // old bottom
  EXPECT_EQ(PSRealToDeciMM(form.imageableBottom), 2100 - 10);   // width - old left
}

TEST(FormMetrics, CustomPaperMargins) {
  const PaperMargins d{42, 42, 42, 42};
  // Within the largest imageable size: the defaults, plus the size-step remainder on the right.
  PaperMargins m = AdjustCustomPaperMargins(2001, 2970, d, 2900, 4000, 10);
  // With a step of 10, width 2001 leaves 1 over, so right is 42 + 1.
  EXPECT_EQ(m.left, 42);
  EXPECT_EQ(m.right, 43);
  EXPECT_EQ(m.bottom, 42);
  // Wider than the largest imageable size plus margins: centred.
  m = AdjustCustomPaperMargins(3100, 2970, d, 2900, 4000, 1);
  // 3100 exceeds 2900 + 42 + 42 = 2984, so each side gets (3100 - 2900) / 2 = 100.
  EXPECT_EQ(m.left, 100);
  EXPECT_EQ(m.right, 100);
}

TEST(FormMetrics, SamePaperWithinOneMillimetre) {
  EXPECT_TRUE(IsSamePaperSize(2100, 2970, 2110, 2960));
  // One side 50 apart is enough to fail, even with equal lengths.
  EXPECT_FALSE(IsSamePaperSize(2100, 2970, 2150, 2970));
}

TEST(FormMetrics, HalftonePatternSizes) {
  struct Case { ULONG x, y; BOOL smaller; ULONG code; };
  const Case cases[] = {{600, 1200, 0, 7}, {150, 150, 1, 1}, {2400, 2400, 0, 15}, {100, 100, 0, 3},
                        {600, 600, 0, 7}, {1200, 1200, 1, 9}, {300, 300, 0, 5}};
  for (const Case& c : cases) EXPECT_EQ(PickDefaultHTPatSize(c.x, c.y, c.smaller), c.code) << c.x << " " << c.y;
}

}  // namespace
}  // namespace kvt::render
