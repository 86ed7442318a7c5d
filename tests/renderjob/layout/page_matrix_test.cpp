#include "winnt4.0/render/layout/page_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kvt::render::layout {
namespace {

using stream::KvtPaperRecord;
using stream::LayoutInfo;

// A4 portrait, 5 mm margins all round, at 254 dpi so that one tenth of a millimetre is one pixel.
KvtPaperRecord A4() {
  KvtPaperRecord p{};
  p.width = 2100;
  p.length = 2970;
  p.imageableWidth = 2000;
  p.imageableLength = 2870;
  p.xOffset = 50;
  p.yOffset = 50;
  p.leftMargin = 50;
  p.rightMargin = 50;
  p.topMargin = 50;
  p.bottomMargin = 50;
  return p;
}

LayoutInfo Layout(WORD nup = 1, WORD columns = 1, WORD rows = 1, DWORD order = 3) {
  LayoutInfo l{};
  l.inputPaper = A4();
  l.outputPaper = A4();
  l.resolutionX = 254;
  l.resolutionY = 254;
  l.nup = nup;
  l.nupColumns = columns;
  l.nupRows = rows;
  l.nupOrder = order;
  l.zoomPercent = 100;
  return l;
}

struct Box {
  float left, top, right, bottom;
};

// Where the input imageable rectangle lands under the placement matrix (output pixels, y down).
Box Placed(const Matrix& m, const PageInfo& info) {
  const PixelRect& a = info.inputImageable;
  float xs[4], ys[4];
  Apply(m, a.left, a.top, &xs[0], &ys[0]);
  Apply(m, a.right, a.top, &xs[1], &ys[1]);
  Apply(m, a.left, a.bottom, &xs[2], &ys[2]);
  Apply(m, a.right, a.bottom, &xs[3], &ys[3]);
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
          *std::max_element(ys, ys + 4)};
}

TEST(PageMatrix, ProductAppliesLeftOperandFirst) {
  const Matrix scale{2, 0, 0, 3, 0, 0};
  const Matrix shift{1, 0, 0, 1, 10, 20};
  float x, y;
  Apply(Product(scale, shift), 1, 1, &x, &y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 23);
  Apply(Product(shift, scale), 1, 1, &x, &y);
  EXPECT_FLOAT_EQ(x, 22);
  EXPECT_FLOAT_EQ(y, 63);
}

TEST(PageMatrix, FillTypesFollowOrderAndTurn) {
  struct Case { int n, order; bool turned; int fill; };
  const Case cases[] = {{1, 6, true, 4}, {2, 1, false, 5}, {2, 5, false, 1}, {2, 1, true, 1}, {2, 6, true, 5},
                        {4, 3, false, 4}, {4, 4, false, 5}, {4, 6, false, 7}, {4, 3, true, 1}, {4, 4, true, 0},
                        {16, 5, true, 5}, {4, 1, false, 6},  // the last keeps what it had
                        // Every other cell of the table.
                        {1, 1, false, 4}, {2, 3, false, 5}, {2, 4, false, 5}, {2, 6, false, 1}, {2, 2, false, 1},
                        {2, 3, true, 1},  {2, 4, true, 1},  {2, 5, true, 5},  {2, 2, true, 5},  {4, 5, false, 6},
                        {8, 6, true, 4},  {4, 7, true, 6}};
  for (const Case& c : cases) EXPECT_EQ(NupFillType(c.n, c.order, c.turned, 6), c.fill) << c.n << " " << c.order;
}

TEST(PageMatrix, CellPositionsOfFillTypes) {
  int column, row;
  // Fill type 5 with one column and two rows: page 0 on row 1, page 1 on row 0.
  NupCellPosition(5, 0, 1, 2, &column, &row);
  EXPECT_EQ(row, 1);
  NupCellPosition(5, 1, 1, 2, &column, &row);
  EXPECT_EQ(row, 0);
  // Fill type 4 on 2 x 2: (0,1), (1,1), (0,0), (1,0); the fifth page starts the next sheet again.
  const int expected[5][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 5; ++i) {
    NupCellPosition(4, i, 2, 2, &column, &row);
    EXPECT_EQ(column, expected[i][0]) << i;
    EXPECT_EQ(row, expected[i][1]) << i;
  }
}

TEST(PageMatrix, EveryFillTypePlacesTheSecondAndFifthPage) {
  // Three columns and two rows: the fifth page (k = 4) tells columns and rows apart.
  struct Case { int fill, column1, row1, column4, row4; };
  const Case cases[] = {{0, 1, 0, 1, 1}, {1, 0, 1, 2, 0}, {2, 1, 0, 1, 1}, {3, 2, 1, 0, 0},
                        {4, 1, 1, 1, 0}, {5, 0, 0, 2, 1}, {6, 1, 1, 1, 0}, {7, 2, 0, 0, 1}};
  for (const Case& c : cases) {
    int column = -1, row = -1;
    NupCellPosition(c.fill, 1, 3, 2, &column, &row);
    EXPECT_EQ(column, c.column1) << "fill " << c.fill;
    EXPECT_EQ(row, c.row1) << "fill " << c.fill;
    NupCellPosition(c.fill, 4, 3, 2, &column, &row);
    EXPECT_EQ(column, c.column4) << "fill " << c.fill;
    EXPECT_EQ(row, c.row4) << "fill " << c.fill;
  }
}

TEST(PageMatrix, RotateAndOriginRules) {
  EXPECT_EQ(IsRotate180Original(3, 0), 1);
  EXPECT_EQ(IsRotate180Original(3, 1), 1);
  EXPECT_EQ(IsRotate180Original(1, 1), 1);
  EXPECT_EQ(IsRotate180Original(1, 0), 0);
  EXPECT_EQ(IsRotate180Original(2, 0), 1);
  EXPECT_EQ(IsRotate180Original(0, 1), 0);
  EXPECT_EQ(PrintOriginBack(0, 2, 0), 1u);
  EXPECT_EQ(PrintOriginBack(2, 1, 0), 1u);
  EXPECT_EQ(PrintOriginBack(3, 2, 3), 0u);
  EXPECT_EQ(PrintOriginBack(4, 1, 0), 4u);
  EXPECT_EQ(PrintOriginBack(1, 0, 0), 1u);
  int sx, sy;
  DirectionToMove(2, 0, &sx, &sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, -1);
  DirectionToMove(1, 3, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 1);
  DirectionToMove(7, 0, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
}

TEST(PageMatrix, OnePagePerSideIsTheIdentityPlacement) {
  const LayoutInfo l = Layout();
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  ASSERT_EQ(PageLayout(&m, info, 1, 1, nullptr), 0);
  const Box b = Placed(m, info);
  EXPECT_NEAR(b.left, 50, 1e-3);
  EXPECT_NEAR(b.top, 50, 1e-3);
  EXPECT_NEAR(b.right, 2050, 1e-3);
  EXPECT_NEAR(b.bottom, 2920, 1e-3);
}

// Every logical page of an N-up sheet lands inside its own cell, scaled to fit, resting on the origin.
TEST(PageMatrix, NupPagesLandInsideTheirCells) {
  struct Case { WORD nup, columns, rows; DWORD orientation, turned; };
  const Case cases[] = {{2, 1, 2, 0, 0}, {2, 2, 1, 1, 1}, {4, 2, 2, 0, 0}, {4, 2, 2, 1, 1}, {6, 2, 3, 0, 0},
                        {9, 3, 3, 0, 0}, {8, 2, 4, 1, 0}};
  for (const Case& c : cases) {
    LayoutInfo l = Layout(c.nup, c.columns, c.rows, 3);
    l.nupOrientation = c.orientation;
    l.nupOutputDirection = c.turned;
    const PageInfo info = MakePageInfo(l);
    const float cellW = 2000.0f / c.columns;
    const float cellH = 2870.0f / c.rows;
    bool used[32][32] = {};
    for (int i = 0; i < c.nup; ++i) {
      Matrix m{};
      PixelRect cell{};
      ASSERT_EQ(PageLayout(&m, info, i + 1, 1, &cell), 0);
      const Box b = Placed(m, info);
      const int col = static_cast<int>((b.left - 50 + 0.5f) / cellW);
      const int row = static_cast<int>((b.top - 50 + 0.5f) / cellH);
      SCOPED_TRACE(testing::Message() << "nup " << c.nup << " page " << i);
      EXPECT_FALSE(used[col][row]) << "two pages share a cell";
      used[col][row] = true;
      EXPECT_GE(b.left, 50 + col * cellW - 0.01f);
      EXPECT_LE(b.right, 50 + (col + 1) * cellW + 0.01f);
      EXPECT_GE(b.top, 50 + row * cellH - 0.01f);
      EXPECT_LE(b.bottom, 50 + (row + 1) * cellH + 0.01f);
      // Scaled to fit: one dimension fills the cell.
      const bool fillsWidth = std::abs((b.right - b.left) - cellW) < 0.05f;
      const bool fillsHeight = std::abs((b.bottom - b.top) - cellH) < 0.05f;
      EXPECT_TRUE(fillsWidth || fillsHeight);
      // The page keeps its proportions (turned or not).
      const float aspect = (b.right - b.left) / (b.bottom - b.top);
      const bool quarterTurn = c.orientation != c.turned;
      EXPECT_NEAR(aspect, quarterTurn ? 2870.0f / 2000.0f : 2000.0f / 2870.0f, 1e-3);
    }
  }
}

// Upright pages are read as printed: the cell table counts rows upwards, so 4-up across then down
// puts page 0 top left. Turned pages come in reading order once the sheet is turned so that their
// tops point up: their tops point to the sheet's right edge, from which the columns count. A
// landscape page is drawn on a landscape surface and turned onto the portrait sheet for 1, 4 and 16
// pages per sheet. Cells are (column, row from the top) of the sheet in device pixels; "up" is where
// the page's top edge points on the sheet.
TEST(PageMatrix, PagesReadInOrderOnTheSheet) {
  struct Case {
    const char* what;
    WORD nup, columns, rows;
    DWORD landscape, orientation, turned;
    std::vector<std::pair<int, int>> cells;
    float upX, upY;
  };
  const Case cases[] = {
      {"4-up across then down", 4, 2, 2, 0, 0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0, -1},
      {"9-up across then down", 9, 3, 3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 0, -1},
      {"2-up turned: top to the right, page 0 on top", 2, 1, 2, 0, 0, 1, {{0, 0}, {0, 1}}, 1, 0},
      {"8-up turned: read from the top right corner down", 8, 2, 4, 0, 0, 1,
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}, 1, 0},
      {"landscape 4-up turned onto the sheet", 4, 2, 2, 1, 1, 1, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}, 1, 0},
      {"landscape 2-up stays upright, page 0 on top", 2, 1, 2, 1, 1, 0, {{0, 0}, {0, 1}}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutInfo l = Layout(c.nup, c.columns, c.rows, 3);
    l.orientation = c.landscape;
    l.nupOrientation = c.orientation;
    l.nupOutputDirection = c.turned;
    const PageInfo info = MakePageInfo(l);
    const float cellW = 2000.0f / c.columns, cellH = 2870.0f / c.rows;
    const PixelRect& page = info.inputImageable;
    for (int i = 0; i < c.nup; ++i) {
      Matrix m{};
      ASSERT_EQ(PageLayout(&m, info, i + 1, 1, nullptr), 0);
      const Box b = Placed(m, info);
      const int col = static_cast<int>(((b.left + b.right) / 2 - 50) / cellW);
      const int row = static_cast<int>(((b.top + b.bottom) / 2 - 50) / cellH);
      EXPECT_EQ(std::make_pair(col, row), c.cells[i]) << "page " << i;
      float topX, topY, bottomX, bottomY;
      const float middle = (page.left + page.right) / 2;  // the middle of the page's top and bottom edges
      Apply(m, middle, page.top, &topX, &topY);
      Apply(m, middle, page.bottom, &bottomX, &bottomY);
      const float length = std::hypot(topX - bottomX, topY - bottomY);
      EXPECT_NEAR((topX - bottomX) / length, c.upX, 1e-3) << "page " << i;
      EXPECT_NEAR((topY - bottomY) / length, c.upY, 1e-3) << "page " << i;
    }
  }
}

TEST(PageMatrix, QuarterTurnMapsTheTopLeftCornerAccordingly) {
  LayoutInfo l = Layout(2, 2, 1, 3);
  l.nupOrientation = 1;  // pages turned a quarter on the sheet
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  ASSERT_EQ(PageLayout(&m, info, 1, 1, nullptr), 0);
  // A quarter turn: the page's x axis runs along the sheet's y axis.
  EXPECT_FLOAT_EQ(m.m11, 0);
  EXPECT_FLOAT_EQ(m.m22, 0);
  EXPECT_NE(m.m12, 0);
  EXPECT_NE(m.m21, 0);
}

TEST(PageMatrix, ZoomHalvesThePageWhateverTheCell) {
  LayoutInfo l = Layout();
  l.zoom = 1;
  l.zoomPercent = 50;
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  ASSERT_EQ(PageLayout(&m, info, 1, 1, nullptr), 0);
  const Box b = Placed(m, info);
  EXPECT_NEAR(b.right - b.left, 1000, 1e-2);
  EXPECT_NEAR(b.bottom - b.top, 1435, 1e-2);
  // Origin 0 rests the page on the cell's upper left corner, as the sheet is read.
  EXPECT_NEAR(b.left, 50, 1e-2);
  EXPECT_NEAR(b.top, 50, 1e-2);
}

TEST(PageMatrix, CentreOriginCentresOnBothAxes) {
  LayoutInfo l = Layout();
  l.zoom = 1;
  l.zoomPercent = 50;
  l.printOrigin = 4;
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  ASSERT_EQ(PageLayout(&m, info, 1, 1, nullptr), 0);
  const Box b = Placed(m, info);
  EXPECT_NEAR((b.left + b.right) / 2, 1050, 1e-2);
  EXPECT_NEAR((b.top + b.bottom) / 2, 1485, 1e-2);
}

TEST(PageMatrix, Rotate180RuleTurnsThePageInPlace) {
  LayoutInfo l = Layout();
  l.rotate180Rule = 3;
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  ASSERT_EQ(PageLayout(&m, info, 1, 1, nullptr), 0);
  EXPECT_FLOAT_EQ(m.m11, -1);
  EXPECT_FLOAT_EQ(m.m22, -1);
  float x, y;
  Apply(m, 50, 50, &x, &y);  // the top left corner goes to the bottom right
  EXPECT_NEAR(x, 2050, 1e-2);
  EXPECT_NEAR(y, 2920, 1e-2);
}

TEST(PageMatrix, BindingMarginShiftsOnlyWhenWiderThanThePaperEdge) {
  struct Case { WORD margin; DWORD shrink; float left, width; };
  const Case cases[] = {{30, 0, 50, 2000}, {150, 0, 150, 2000}, {150, 1, 150, 1900}};
  for (const Case& c : cases) {
    LayoutInfo l = Layout();
    l.bindingSide = 1;
    l.bindingMarginFront = c.margin;
    l.shrink = c.shrink;
    l.zoom = 0;
    const PageInfo info = MakePageInfo(l);
    Matrix m{};
    PixelRect cell{};
    ASSERT_EQ(PageLayout(&m, info, 1, 1, &cell), 0);
    EXPECT_NEAR(cell.left, c.left, 1e-2) << c.margin;
    EXPECT_NEAR(cell.right - cell.left, c.width, 1e-2) << c.margin;
  }
}

TEST(PageMatrix, BackFaceOfABoundJobUsesTheBackMarginOnTheOtherSide) {
  LayoutInfo l = Layout();
  l.bindingSide = 1;  // left, flips for long-edge binding 2
  l.duplexBinding = 2;
  l.bindingMarginFront = 150;
  l.bindingMarginBack = 250;
  const PageInfo info = MakePageInfo(l);
  Matrix m{};
  PixelRect cell{};
  ASSERT_EQ(PageLayout(&m, info, 1, 2, &cell), 0);
  EXPECT_NEAR(cell.right, 2100 - 250, 1e-2);
}

TEST(PageMatrix, RefusesOutOfRangeArguments) {
  const LayoutInfo l = Layout();
  Matrix m{7, 7, 7, 7, 7, 7};
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, &l, 32, 0), -1);
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, &l, -1, 0), -1);
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, &l, 0, 2), -1);
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, nullptr, 0, 0), -1);
  EXPECT_EQ(SetPageMatrixByLayoutInfo(nullptr, &l, 0, 0), -1);
  LayoutInfo noResolution = l;
  noResolution.resolutionX = 0;
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, &noResolution, 0, 0), -1);
  EXPECT_FLOAT_EQ(m.m11, 7);  // untouched on failure
  EXPECT_EQ(SetPageMatrixByLayoutInfo(&m, &l, 31, 1), 0);
}

// The device matrix maps the drawing surface to 1/72 inch with y upwards on the output paper.
TEST(PageMatrix, DeviceMatrixConvertsSurfacePixelsToPoints) {
  LayoutInfo l = Layout();
  l.resolutionX = 600;
  l.resolutionY = 600;
  Matrix m{};
  ASSERT_EQ(SetPageMatrixByLayoutInfo(&m, &l, 0, 0), 0);
  float x, y;
  Apply(m, 0, 0, &x, &y);  // the surface origin is the imageable top left corner, 5 mm in
  EXPECT_NEAR(x, 50 * 72 / 254.0f, 1e-3);
  EXPECT_NEAR(y, (2970 - 50) * 72 / 254.0f, 1e-2);
  EXPECT_NEAR(m.m11, 72 / 600.0f, 1e-6);
  EXPECT_NEAR(m.m22, -72 / 600.0f, 1e-6);
}

TEST(PageMatrix, RotatePaper180TurnsAboutTheSheet) {
  const Matrix m = RotatePaper180(BaseMatrix(), 2540, 2540);
  float x, y;
  Apply(m, 0, 0, &x, &y);
  EXPECT_FLOAT_EQ(x, 720);
  EXPECT_FLOAT_EQ(y, 720);
}

}  // namespace
}  // namespace kvt::render::layout

namespace kvt::render::layout {
namespace {

TEST(PageMatrix, DeviceMatrixShiftsFlipsAndScalesEachAxisByItsResolution) {
  Matrix d{};
  ASSERT_EQ(CulcDeviceMatrix(BaseMatrix(), 600, 300, 1200, 60, 30, &d), 0);
  struct Case { float x, y, expectedX, expectedY; };
  for (const Case& c : {Case{0, 0, 7.2f, 280.8f}, Case{100, 100, 19.2f, 256.8f}, Case{-60, 1170, 0, 0}}) {
    float x = 0, y = 0;
    Apply(d, c.x, c.y, &x, &y);
    EXPECT_NEAR(x, c.expectedX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(y, c.expectedY, 1e-3) << c.x << "," << c.y;
  }
}

TEST(PageMatrix, DeviceMatrixRefusesMissingResolutionAndKeepsTheOutput) {
  for (const auto& [rx, ry] : {std::pair{0, 600}, std::pair{600, 0}, std::pair{-600, 600}}) {
    Matrix d{7, 7, 7, 7, 7, 7};
    EXPECT_EQ(CulcDeviceMatrix(BaseMatrix(), rx, ry, 1200, 0, 0, &d), -1);
    EXPECT_FLOAT_EQ(d.m11, 7);
  }
  EXPECT_EQ(CulcDeviceMatrix(BaseMatrix(), 600, 600, 1200, 0, 0, nullptr), -1);
}

}  // namespace
}  // namespace kvt::render::layout
