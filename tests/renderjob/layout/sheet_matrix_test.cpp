#include "winnt4.0/render/layout/sheet_matrix.h"

#include <gtest/gtest.h>

namespace kvt::render::layout {
namespace {

using stream::JobInfo;
using stream::KvtPaperRecord;
using stream::LayoutInfo;

constexpr float kPointsPerDmm = 72.0f / 254.0f;

// A4 output sheet with 5 mm margins at 254 dpi (one pixel per tenth of a millimetre), one page a side.
LayoutInfo Sheet() {
  KvtPaperRecord p{};
  p.width = 2100;
  p.length = 2970;
  p.imageableWidth = 2000;
  p.imageableLength = 2870;
  p.xOffset = p.yOffset = 50;
  p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 50;
  LayoutInfo l{};
  l.inputPaper = p;
  l.outputPaper = p;
  l.resolutionX = l.resolutionY = 254;
  l.nup = 1;
  l.nupColumns = l.nupRows = 1;
  l.zoomPercent = 100;
  return l;
}

TEST(SheetMatrix, OutputSheetOrientation) {
  struct Case { DWORD booklet; DWORD orientation; WORD nup; DWORD turns; DWORD nupOrientation; DWORD expected; };
  const Case cases[] = {
      {0, 1, 1, 0, 0, 1},  // one page a side: the page's own orientation
      {0, 0, 1, 0, 1, 0},
      {0, 0, 2, 1, 0, 1},  // 2-up turns the page: the sheet lies the other way
      {0, 1, 4, 0, 0, 0},  // 4-up: the N-up orientation
      {1, 0, 2, 0, 1, 0},  // booklet: inverted
  };
  for (const Case& c : cases) {
    JobInfo job{};
    job.booklet = c.booklet;
    LayoutInfo l = Sheet();
    l.orientation = c.orientation;
    l.nup = c.nup;
    l.nupTurnsPage = c.turns;
    l.nupOrientation = c.nupOrientation;
    EXPECT_EQ(GetOutputPaperOrient(&job, &l), c.expected) << c.booklet << c.orientation << c.nup << c.turns;
  }
  EXPECT_EQ(GetOutputPaperOrient(nullptr, nullptr), 1u);
}

TEST(SheetMatrix, StampOriginFollowsTheShiftOnTheSheet) {
  const JobInfo job{};
  const LayoutInfo l = Sheet();
  Matrix m{};
  ASSERT_EQ(SetPageMatrixPhysicalStampPaper(&m, job, l, 0, 0, 0), 0);
  float x = 0, y = 0;
  Apply(m, 0, 0, &x, &y);
  // The drawing origin is the sheet's imageable corner, y measured upwards from the bottom edge.
  EXPECT_NEAR(x, 50 * kPointsPerDmm, 0.01f);
  EXPECT_NEAR(y, (2970 - 50) * kPointsPerDmm, 0.01f);
  Matrix shifted{};
  ASSERT_EQ(SetPageMatrixPhysicalStampPaper(&shifted, job, l, 100, 30, 0), 0);
  float sx = 0, sy = 0;
  Apply(shifted, 0, 0, &sx, &sy);
  // Right by 100 pixels, down the sheet (y falls in points) by 30.
  EXPECT_NEAR(sx - x, 100 * kPointsPerDmm, 0.01f);
  EXPECT_NEAR(sy - y, -30 * kPointsPerDmm, 0.01f);
}

TEST(SheetMatrix, StampTurnsWithTheSheet) {
  struct Case { const char* what; DWORD booklet; DWORD bookletBinding; BYTE rule; DWORD orientation; bool turned; };
  const Case cases[] = {
      {"no rule", 0, 0, 0, 0, false},
      {"rule turns every page", 0, 0, 3, 0, true},
      {"rule turns landscape only", 0, 0, 1, 0, false},
      {"booklet, portrait sheet", 1, 1, 0, 0, true},
      {"booklet bound twice", 1, 2, 0, 0, false},
  };
  Matrix plain{};
  ASSERT_EQ(SetPageMatrixPhysicalStampPaper(&plain, JobInfo{}, Sheet(), 0, 0, 0), 0);
  float px = 0, py = 0;
  Apply(plain, 10, 20, &px, &py);
  for (const Case& c : cases) {
    JobInfo job{};
    job.booklet = c.booklet;
    LayoutInfo l = Sheet();
    l.rotate180Rule = c.rule;
    l.bookletBinding = c.bookletBinding;
    Matrix m{};
    ASSERT_EQ(SetPageMatrixPhysicalStampPaper(&m, job, l, 0, 0, c.orientation), 0) << c.what;
    float x = 0, y = 0;
    Apply(m, 10, 20, &x, &y);
    if (c.turned) {
      EXPECT_NEAR(x, 2100 * kPointsPerDmm - px, 0.01f) << c.what;
      EXPECT_NEAR(y, 2970 * kPointsPerDmm - py, 0.01f) << c.what;
    } else {
      EXPECT_NEAR(x, px, 0.01f) << c.what;
      EXPECT_NEAR(y, py, 0.01f) << c.what;
    }
  }
}

}  // namespace
}  // namespace kvt::render::layout
