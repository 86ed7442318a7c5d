// Paths, clips and the shapes they become in the stream.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_fixture.h"
#include "winnt4.0/render/commands/engine_object_commands.h"
#include "winnt4.0/render/path/clip.h"
#include "winnt4.0/render/path/path_draw.h"
#include "winnt4.0/render/path/path_enum.h"

namespace kvt::test {
namespace {

using CodeList = std::vector<std::string>;
constexpr MIX kCopyPen = 0x0D0D;

class PathTest : public DrawTest {
 protected:
  // Settles the undetermined clip of a fresh page so that cases see only their own commands.
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(render::bDoClipObj(pdev(), nullptr, nullptr));
    Written();
  }
};

// The device clip follows the engine's rectangle clips with as few commands as it can.
TEST_F(PathTest, RectangleClipsWriteOnlyWhatChanges) {
  struct Step {
    RECTL clip;
    RECTL bounds;
    CodeList expected;
  };
  const Step steps[] = {
      {{0, 0, 100, 100}, {50, 50, 150, 150}, {"A B"}},       // a new clip
      {{0, 0, 100, 100}, {50, 50, 150, 150}, {}},            // the same clip again
      {{10, 10, 90, 90}, {50, 50, 150, 150}, {"A B"}},       // inside the current one: no reset
      {{0, 0, 200, 200}, {50, 50, 300, 300}, {"A R", "A B"}},  // larger: reset first
      {{0, 0, 400, 400}, {50, 50, 150, 150}, {"A R"}},       // holds the drawing: no clip at all
      {{0, 0, 400, 400}, {50, 50, 150, 150}, {}},
      {{0, 0, 40000, 100}, {50, 50, 150, 150}, {"A b"}},     // past the 16-bit form
  };
  for (const Step& step : steps) {
    engine::Owned<CLIPOBJ> clip(engine::CreateRectClip(step.clip));
    ASSERT_TRUE(render::bDoClipObj(pdev(), clip.get(), &step.bounds));
    EXPECT_EQ(Codes(), step.expected) << step.clip.right;
  }
}

TEST_F(PathTest, TheSameComplexClipIsWrittenOnce) {
  engine::Owned<CLIPOBJ> clip(engine::CreatePathClip(Polygon({{0, 0}, {100, 0}, {50, 80}}).get()));
  engine::Owned<CLIPOBJ> other(engine::CreatePathClip(Polygon({{0, 0}, {100, 0}, {60, 80}}).get()));
  const CodeList path{"B A", "B B", "B 0", "B C", "A K", "A C"};
  ASSERT_TRUE(render::bDoClipObj(pdev(), clip.get(), nullptr));
  EXPECT_EQ(Codes(), path);
  ASSERT_TRUE(render::bDoClipObj(pdev(), clip.get(), nullptr));
  EXPECT_EQ(Codes(), CodeList{});
  // Same size, other points: the cache takes the new path.
  ASSERT_TRUE(render::bDoClipObj(pdev(), other.get(), nullptr));
  CodeList reset{"A R"};
  reset.insert(reset.end(), path.begin(), path.end());
  EXPECT_EQ(Codes(), reset);
  const size_t livePaths = engine::LivePaths();
  // Without memory for the cache the clip is written from the engine's path.
  engine::Owned<CLIPOBJ> third(engine::CreatePathClip(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}).get()));
  engine::FailAllocationAt(1);
  ASSERT_TRUE(render::bDoClipObj(pdev(), third.get(), nullptr));
  EXPECT_EQ(Codes().back(), "A C");
  EXPECT_EQ(engine::LivePaths(), livePaths + 1) << "the clip's path copy is deleted";
}

TEST_F(PathTest, OneRectangleFillOutsideARectangleClipIsCutInstead) {
  engine::Owned<PATHOBJ> path = Rect(50, 50, 150, 150);
  engine::Owned<CLIPOBJ> clip(engine::CreateRectClip(RECTL{0, 0, 100, 120}));
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0x0000FF));
  ASSERT_TRUE(render::FillPath_pdl(pdev(), path.get(), clip.get(), brush.get(), nullptr, kCopyPen, 1));
  const std::vector<Command> written = Written();
  ASSERT_EQ(written.back().code, "C G");
  const auto box = written.back().view();
  EXPECT_EQ(box.i16(0), 50);
  EXPECT_EQ(box.i16(4), 100);
  EXPECT_EQ(box.i16(6), 120);
  for (const Command& c : written) EXPECT_TRUE(c.code != "A B" && c.code != "A R") << c.code;
}

TEST_F(PathTest, AZeroSizeRectangleStrokeIsASixteenthOfAPixelWithRoundJoins) {
  engine::Owned<PATHOBJ> path = Rect(20, 30, 20, 30);
  engine::Owned<BRUSHOBJ> pen(engine::CreateSolidBrush(0));
  LINEATTRS line{};
  line.elWidth.l = 1;
  ASSERT_TRUE(render::StrokePath_pdl(pdev(), path.get(), nullptr, pen.get(), nullptr, &line, kCopyPen));
  const std::vector<Command> written = Written();
  ASSERT_GE(written.size(), 3u);
  const Command& join = written[written.size() - 3];
  EXPECT_EQ(join.code, "A F");
  EXPECT_EQ(join.payload, std::vector<uint8_t>{2});
  EXPECT_EQ(written.back().code, "C g");
  EXPECT_FLOAT_EQ(written.back().view().f32(8), 20.0625f);
  EXPECT_FLOAT_EQ(written.back().view().f32(12), 30.0625f);
}

TEST_F(PathTest, ABezierRecordOfIncompleteSegmentsFails) {
  engine::Owned<PATHOBJ> path(EngCreatePath());
  PATHOBJ_bMoveTo(path.get(), Px(0, 0));
  const POINTFIX curve[6] = {Px(1, 1), Px(2, 2), Px(3, 3), Px(4, 4), Px(5, 5), Px(6, 6)};
  PATHOBJ_bPolyBezierTo(path.get(), curve, 6);
  // The engine hands the 6 points after the move-to as a piece of 4 and a piece of 2.
  auto* record = new render::PathBlockRecord[2]{{PD_BEGINSUBPATH | PD_BEZIERS, 5, const_cast<POINTFIX*>(curve)},
                                                {PD_BEZIERS | PD_ENDSUBPATH, 2, const_cast<POINTFIX*>(curve + 4)}};
  EngSetLastError(0);
  BOOL drawn = FALSE;
  EXPECT_FALSE(render::DrvCommonPath(s(), nullptr, record, 2, &drawn));
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  delete[] record;
}

// Ellipses and rectangles go out as shapes unless their pen needs the path.
TEST_F(PathTest, ShapesOrPathsByThePen) {
  FLOAT_LONG dashes[2];
  dashes[0].l = 3;
  dashes[1].l = 1;
  struct Case {
    const char* name;
    bool ellipse;
    bool styled;
    bool geometric;
    const char* shape;
  };
  const Case cases[] = {
      {"plain ellipse", true, false, false, "C C"},     {"styled ellipse", true, true, false, "B D"},
      {"geometric ellipse", true, false, true, "B D"},  {"plain rectangle", false, false, false, "C G"},
      {"geometric rectangle", false, false, true, "C G"},
  };
  for (const Case& c : cases) {
    // The engine's ellipse paths are curves, never one rectangle.
    engine::Owned<PATHOBJ> path =
        c.ellipse ? Polygon({{200, 100}, {300, 150}, {200, 200}, {100, 150}, {150, 120}}) : Rect(100, 100, 300, 200);
    if (c.ellipse) engine::MarkPathEllipse(path.get());
    engine::Owned<BRUSHOBJ> pen(engine::CreateSolidBrush(0));
    engine::Owned<XFORMOBJ> identity(engine::CreateXform(XFORML{1, 0, 0, 1, 0, 0}));
    LINEATTRS line{};
    line.fl = c.geometric ? LA_GEOMETRIC : 0;
    if (c.geometric)
      line.elWidth.e = 4.0f;
    else
      line.elWidth.l = 1;
    if (c.styled) {
      line.cstyle = 2;
      line.pstyle = dashes;
    }
    ASSERT_TRUE(render::StrokePath_pdl(pdev(), path.get(), identity.get(), pen.get(), nullptr, &line, kCopyPen));
    const CodeList codes = Codes();
    const bool found = std::find(codes.begin(), codes.end(), c.shape) != codes.end();
    EXPECT_TRUE(found) << c.name;
    // A geometric pen drawn through the path sets its line transform and puts the page's back.
    const auto transforms = std::count(codes.begin(), codes.end(), "FF EC");
    EXPECT_EQ(transforms, c.geometric && c.ellipse ? 2 : 0) << c.name;
  }
}

// A cosmetic style starting with a gap at 600 dots per inch: unit 24, the last dash first.
TEST_F(PathTest, CosmeticStyleWithAStartingGap) {
  FLOAT_LONG dashes[2];
  dashes[0].l = 3;
  dashes[1].l = 1;
  LINEATTRS line{};
  line.fl = LA_STARTGAP;
  line.elWidth.l = 1;
  line.cstyle = 2;
  line.pstyle = dashes;
  ASSERT_TRUE(stream::kvt_setlineattrs(s(), &line));
  const std::vector<Command> written = Written();
  ASSERT_EQ(written.size(), 2u);
  const auto style = written[1].view();
  EXPECT_EQ(style.i16(1), 24);
  EXPECT_EQ(style.i16(8), 24);
  EXPECT_EQ(style.i16(10), 72);
}

}  // namespace
}  // namespace kvt::test
