// The binding edge of the colour model's margin sheet as a user chooses it: in every layout the combo
// lists the four edges of the pages as they are read, keeps the edge chosen through changes of
// orientation, and the job printed with the sheet's devmode leaves the binding margin on that edge.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>

#include "kvtui_sheet_fixture.h"

namespace kvt::test {
namespace {

constexpr const char* kPortraitButton = "3836";
constexpr const char* kLandscapeButton = "3837";

// A layout of the paper page: orientation and pages per sheet, and whether the pages lie turned on
// the sheet (their tops towards its right edge) or stand upright.
struct Layout {
  const char* name;
  const char* orientation;
  const char* other;  // the other orientation's button
  const char* pages;
  bool turned;
  const char* orientationName;  // the choice's name, as kvtdm sets it
  int pagesPerSheet;
};

const Layout kLayouts[] = {
    {"portrait, 1 page", kPortraitButton, kLandscapeButton, "1 page", false, "Portrait", 1},
    {"portrait, 8 pages", kPortraitButton, kLandscapeButton, "8 pages", true, "Portrait", 8},
    {"landscape, 16 pages", kLandscapeButton, kPortraitButton, "16 pages", true, "Landscape", 16},
    {"landscape, 2 pages", kLandscapeButton, kPortraitButton, "2 pages", false, "Landscape", 2},
};

// An edge as the combo names it, its line there, the stored binding edge while the pages stand
// upright and while they lie turned, and the sheet's edge the driver keeps for it (item 0x0145, the
// same sheet edge in both: upright Left is the sheet's left, which turned pages have at their bottom).
struct BindingEdge {
  const char* name;
  int line;
  int upright;
  int turned;
  int uprightSheetEdge;
  int turnedSheetEdge;
  // Which way the page moves, as it is read, when the margin grows: x to the right, y down.
  int moveX;
  int moveY;
};

const BindingEdge kEdges[] = {
    {"Left", 1, 1, 4, 3, 2, 1, 0},
    {"Right", 2, 2, 5, 4, 1, -1, 0},
    {"Top", 3, 8, 7, 2, 4, 0, 1},
    {"Bottom", 4, 6, 3, 1, 3, 0, -1},
};

// The margin sheet's picture of the sheet as it is fed (control 1199) for each sheet edge bound
// (bottom, top, left, right): the icon with its band at that edge.
const int kSheetEdgeIcons[] = {363, 362, 361, 359, 360};
// The binding-margin side of the job's layout record for each sheet edge (1 left, 2 right, 3 bottom,
// 4 top of the output sheet).
const int kSheetEdgeSides[] = {0, 3, 4, 1, 2};

// The edge of the other kind of layout that binds the same sheet edge.
const BindingEdge& SameSheetEdge(int sheetEdge, bool turned) {
  for (const BindingEdge& e : kEdges) {
    if ((turned ? e.turnedSheetEdge : e.uprightSheetEdge) == sheetEdge) return e;
  }
  return kEdges[0];
}

std::string ComboLine(const BindingEdge& e) {
  return "1006 ComboBox \"" + std::string(e.name) + "\" selection " + std::to_string(e.line) +
         " [\"No binding margin\", \"Left\", \"Right\", \"Top\", \"Bottom\"]";
}

// The paper page after a change of orientation, set to the layout; the margin sheet's edge chosen
// (with the front margin typed when one is given).
std::string ChooseEdge(const Layout& l, const BindingEdge& e, const std::string& margin) {
  return "open 520\nclick " + std::string(l.other) + "\nclick " + l.orientation + "\nselect 1351 \"" + l.pages +
         "\"\nchild 1354\n  select 1006 \"" + e.name + "\"\n" + (margin.empty() ? "" : "  type 1204 \"" + margin + "\"\n") +
         "  ok\nend\n";
}

// Each layout, each edge: chosen, then the orientation turned away and back, the margin sheet opened
// in each; the combo shows the four edges with the stored one selected, the picture of the sheet the
// edge it binds, and the sheet keeps the binding edge with that sheet edge.
TEST_F(KvtuiSheet, TheBindingEdgeComboListsTheFourEdgesInEveryLayout) {
  for (const Layout& l : kLayouts) {
    for (const BindingEdge& e : kEdges) {
      SCOPED_TRACE(std::string(l.name) + ", " + e.name);
      const int sheetEdge = l.turned ? e.turnedSheetEdge : e.uprightSheetEdge;
      const ToolRun run = Play(kPrinter + "--dump-settings",
                               ChooseEdge(l, e, "") + "click " + l.other + "\nchild 1354\n  show\n  cancel\nend\nclick " +
                                   l.orientation + "\nchild 1354\n  show\n  ok\nend\nok\n");
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const size_t flipped = run.out.find(ComboLine(SameSheetEdge(sheetEdge, !l.turned)));
      EXPECT_NE(flipped, std::string::npos) << run.out;
      const size_t back = run.out.find(ComboLine(e), flipped);
      EXPECT_NE(back, std::string::npos) << run.out;
      EXPECT_NE(run.out.find("1199 Static \"\" [icon " + std::to_string(kSheetEdgeIcons[sheetEdge]) + "]", back),
                std::string::npos)
          << run.out;
      const int value = l.turned ? e.turned : e.upright;
      EXPECT_TRUE(Has(run.out, "0x010B Binding edge (MgnMarginSide) = " + std::to_string(value) + " \"" + e.name + "\"\n"))
          << run.out;
      EXPECT_TRUE(Has(run.out, "0x0145  = " + std::to_string(sheetEdge) + "\n")) << run.out;
    }
  }
}

// The first page's transform of a printed stream: the page's x and y axes and its origin on the
// sheet.
struct PageTransform {
  double m11 = 0, m12 = 0, m21 = 0, m22 = 0, dx = 0, dy = 0;
};

bool FirstTransform(const std::string& dump, PageTransform* t) {
  static const std::regex matrix(
      R"(FF EC .*\n +m11 = (\S+)\n +m12 = (\S+)\n +m21 = (\S+)\n +m22 = (\S+)\n +dx = (\S+)\n +dy = (\S+)\n)");
  std::smatch m;
  if (!std::regex_search(dump, m, matrix)) return false;
  *t = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
  return true;
}

// Each layout, each edge, chosen on the sheet with a binding margin of 20 mm and without: the job
// printed with the sheet's devmode binds that sheet edge (its layout record) and moves the page away
// from that edge of the page as it is read.
TEST_F(KvtuiSheet, TheBindingMarginPrintsOnTheEdgeChosen) {
  std::ofstream(root() + "/page.job") << "document \"Bound\"\npage\n  rect 300 300 1200 1200\n";
  for (const Layout& l : kLayouts) {
    for (const BindingEdge& e : kEdges) {
      SCOPED_TRACE(std::string(l.name) + ", " + e.name);
      PageTransform t[2];
      for (int withMargin = 0; withMargin < 2; ++withMargin) {
        const ToolRun sheet = Play(kPrinter + "--save-devmode sheet.dm", ChooseEdge(l, e, withMargin ? "20" : "") + "ok\n");
        ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
        const ToolRun print = RunTool(root(), "kvtprint", "--devmode sheet.dm page.job out.kvt");
        ASSERT_EQ(print.exitCode, 0) << print.err;
        const ToolRun dump = RunTool(root(), "kvtdump", "out.kvt");
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        ASSERT_TRUE(FirstTransform(dump.out, &t[withMargin])) << dump.out;
        const int sheetEdge = l.turned ? e.turnedSheetEdge : e.uprightSheetEdge;
        EXPECT_TRUE(Has(dump.out, "    bindingSide = " + std::to_string(kSheetEdgeSides[sheetEdge]) + " ")) << dump.out;
      }
      // The move of the origin on the sheet, taken back into the page's own axes.
      const double sx = t[1].dx - t[0].dx, sy = t[1].dy - t[0].dy;
      const double det = t[0].m11 * t[0].m22 - t[0].m21 * t[0].m12;
      ASSERT_NE(det, 0.0);
      const double px = (t[0].m22 * sx - t[0].m21 * sy) / det;
      const double py = (t[0].m11 * sy - t[0].m12 * sx) / det;
      const auto sign = [](double v) { return std::fabs(v) < 1 ? 0 : v > 0 ? 1 : -1; };
      EXPECT_EQ(sign(px), e.moveX) << px << ", " << py;
      EXPECT_EQ(sign(py), e.moveY) << px << ", " << py;
    }
  }
}

// kvtdm names an edge as the sheet does: in each layout the name sets the value of that layout, and
// the sheet edge it binds with it.
TEST_F(KvtuiSheet, KvtdmSetsTheBindingEdgeOfTheDevmodesLayout) {
  for (const Layout& l : kLayouts) {
    for (const BindingEdge& e : kEdges) {
      SCOPED_TRACE(std::string(l.name) + ", " + e.name);
      ASSERT_EQ(RunTool(root(), "kvtdm", "new edge.dm").exitCode, 0);
      const ToolRun set = RunTool(root(), "kvtdm", "set edge.dm Orientation " + std::string(l.orientationName) + " 0x0127 " +
                                                     std::to_string(l.pagesPerSheet) + " 'Binding edge' " + e.name);
      ASSERT_EQ(set.exitCode, 0) << set.err;
      const ToolRun items = RunTool(root(), "kvtdm", "print edge.dm");
      const int value = l.turned ? e.turned : e.upright;
      EXPECT_TRUE(std::regex_search(items.out, std::regex("0x010B MgnMarginSide +u16 +" + std::to_string(value) + " ")))
          << items.out;
      EXPECT_TRUE(std::regex_search(
          items.out, std::regex("0x0145 - +u16 +" + std::to_string(l.turned ? e.turnedSheetEdge : e.uprightSheetEdge) + " ")))
          << items.out;
    }
  }
}

}  // namespace
}  // namespace kvt::test
