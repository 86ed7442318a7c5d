// The engine stand-in's drawing objects as the driver meets them.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"

namespace kvt::test {
namespace {

struct Piece {
  FLONG flags;
  ULONG count;
};

// Collects the flags and point count of each record the engine hands out, from the start of the
// path.
std::vector<Piece> Enumerate(PATHOBJ* path) {
  std::vector<Piece> pieces;
  PATHOBJ_vEnumStart(path);
  PATHDATA d{};
  bool more = true;
  while (more) {
    // The call that returns FALSE still delivers the last record, so the piece is stored before
    // the loop ends. Testing the result first would lose the closing piece.
    more = PATHOBJ_bEnum(path, &d) != FALSE;
    pieces.push_back({d.flags, d.count});
  }
  return pieces;
}

// Long records reach the driver in pieces; only the first begins the subpath, only the last closes
// it, and Bezier pieces hold whole segments.
TEST(EnginePath, RecordsSplitByTheEnumerationSize) {
  // The closing flags come as a pair because each path below is closed, so its last piece both
  // ends the subpath and closes the figure.
  constexpr FLONG kBegin = PD_BEGINSUBPATH, kEnd = PD_ENDSUBPATH | PD_CLOSEFIGURE, kBez = PD_BEZIERS;
  struct Case {
    bool beziers;
    ULONG maxPoints;
    std::vector<Piece> expected;
  };
  // Each path has 7 points, the start and six more. Lines with a limit of 3 split into 3, 3 and 1.
  // Curves with a limit of 5 give 4, the start plus one segment of three, and then 3, since a
  // fifth point would cut a segment. A limit of 0 means no split.
  const Case cases[] = {
      {false, 0, {{kBegin | kEnd, 7}}},
      {false, 3, {{kBegin, 3}, {0, 3}, {kEnd, 1}}},
      {true, 0, {{kBegin | kEnd | kBez, 7}}},
      {true, 5, {{kBegin | kBez, 4}, {kEnd | kBez, 3}}},
  };
  for (const Case& c : cases) {
    engine::Owned<PATHOBJ> path(EngCreatePath());
    PATHOBJ_bMoveTo(path.get(), Px(0, 0));
    std::vector<POINTFIX> rest;
    for (LONG i = 1; i <= 6; ++i) rest.push_back(Px(i * 10, i % 2 * 10));
    // Both kinds get the same six points, which make six lines or two Bezier segments.
    c.beziers ? PATHOBJ_bPolyBezierTo(path.get(), rest.data(), 6) : PATHOBJ_bPolyLineTo(path.get(), rest.data(), 6);
    PATHOBJ_bCloseFigure(path.get());
    engine::SetPathRecordSize(path.get(), c.maxPoints);
    const std::vector<Piece> got = Enumerate(path.get());
    ASSERT_EQ(got.size(), c.expected.size()) << c.maxPoints;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].flags, c.expected[i].flags) << c.maxPoints << " piece " << i;
      EXPECT_EQ(got[i].count, c.expected[i].count) << c.maxPoints << " piece " << i;
    }
  }
}

TEST(EnginePath, SegmentsNeedACurrentPointAndWholeBeziers) {
  engine::Owned<PATHOBJ> path(EngCreatePath());
  const POINTFIX p[2] = {Px(1, 1), Px(2, 2)};
  EXPECT_FALSE(PATHOBJ_bPolyLineTo(path.get(), p, 1));
  PATHOBJ_bMoveTo(path.get(), Px(0, 0));
  // Two points cannot form a Bezier segment, which takes three, so the call fails even though a
  // current point now exists.
  EXPECT_FALSE(PATHOBJ_bPolyBezierTo(path.get(), p, 2));
  EXPECT_TRUE(PATHOBJ_bPolyLineTo(path.get(), p, 2));
  RECTFX b{};
  PATHOBJ_vGetBounds(path.get(), &b);
  // The rightmost point is at 2 pixels, which is 32 in the path's fixed-point units.
  EXPECT_EQ(b.xRight, 32);
}

// The clip's path is a copy the caller deletes; the brush is realized once, on first request.
TEST(EngineObjects, ClipPathsAreCopiesAndBrushesRealizeLazily) {
  // Paths of other owners may exist, so the checks compare with this starting count instead of
  // with zero.
  const size_t before = engine::LivePaths();
  {
    // The temporary path is deleted at the end of this statement. The clip works on afterwards
    // only because it keeps its own copy.
    engine::Owned<CLIPOBJ> clip(engine::CreatePathClip(Rect(1, 2, 30, 40).get()));
    EXPECT_EQ(clip->iDComplexity, DC_COMPLEX);
    EXPECT_EQ(clip->rclBounds.right, 30);
    PATHOBJ* copy = CLIPOBJ_ppoGetPath(clip.get());
    ASSERT_NE(copy, nullptr);
    // Two more than before: the path inside the clip and the copy just handed out.
    EXPECT_EQ(engine::LivePaths(), before + 2);
    EngDeletePath(copy);
  }
  EXPECT_EQ(engine::LivePaths(), before);

  // The counter is static so that the lambda needs no capture. A capturing lambda could not be
  // passed as a plain function pointer.
  static int calls = 0;
  auto realize = [](BRUSHOBJ* b, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) -> BOOL {
    ++calls;
    // The allocated block is what later requests return. A failed allocation is reported as FALSE.
    return BRUSHOBJ_pvAllocRbrush(b, 8) != nullptr;
  };
  engine::Owned<XLATEOBJ> xlate(engine::CreateTableXlate({0xFFFFFF, 0}));
  SURFOBJ target{};
  engine::Owned<BRUSHOBJ> brush(engine::CreateHatchBrush(2, xlate.get(), &target, realize));
  EXPECT_EQ(brush->iSolidColor, BRUSH_NOT_SOLID);
  void* first = BRUSHOBJ_pvGetRbrush(brush.get());
  EXPECT_NE(first, nullptr);
  // The second request returns the same memory without calling realize again, which both counters
  // confirm.
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(brush.get()), first);
  EXPECT_EQ(engine::RealizeCalls(brush.get()), 1u);
  EXPECT_EQ(calls, 1);
}

TEST(EngineObjects, TranslationsAndTransforms) {
  engine::Owned<XLATEOBJ> swap(engine::CreateSwapRedBlueXlate());
  EXPECT_EQ(XLATEOBJ_iXlate(swap.get(), 0x112233), 0x332211u);
  engine::Owned<XLATEOBJ> table(engine::CreateTableXlate({5, 6}));
  EXPECT_EQ(XLATEOBJ_iXlate(table.get(), 1), 6u);
  EXPECT_EQ(XLATEOBJ_iXlate(table.get(), 2), 0u);  // past the table
  engine::Owned<XLATEOBJ> rgb16(engine::CreateRgb565Xlate());
  EXPECT_EQ(XLATEOBJ_iXlate(rgb16.get(), 0xF800), 0x0000FFu);  // red lands in the low byte
  // The kind names the simplest class that fits the matrix: a shift alone is an offset, unequal
  // factors on the diagonal are a scale, and a quarter turn, with its values off the diagonal, is
  // general.
  struct Case {
    XFORML m;
    ULONG kind;
  };
  const Case cases[] = {{{1, 0, 0, 1, 0, 0}, GX_IDENTITY}, {{1, 0, 0, 1, 5, 0}, GX_OFFSET},
                        {{2, 0, 0, 3, 0, 0}, GX_SCALE},    {{0, 1, -1, 0, 0, 0}, GX_GENERAL}};
  for (const Case& c : cases) {
    engine::Owned<XFORMOBJ> x(engine::CreateXform(c.m));
    XFORML out{};
    EXPECT_EQ(XFORMOBJ_iGetXform(x.get(), &out), c.kind);
  }
}

}  // namespace
}  // namespace kvt::test
