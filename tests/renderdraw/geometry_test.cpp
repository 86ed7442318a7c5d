// Image rotation, poster tiles and crop marks, booklet partitions and halves.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_fixture.h"
#include "winnt4.0/render/geometry/booklet.h"
#include "winnt4.0/render/geometry/booklet_matrix.h"
#include "winnt4.0/render/geometry/image_rotation.h"
#include "winnt4.0/render/geometry/poster.h"

namespace kvt::test {
namespace {

// An orientation is 1 or 2, and 0 means undecided. The loop asks the finishing code first and
// turns to the tray only on 0, then the whole judgement is checked through JudgeImageRotation.
TEST(ImageRotation, FinishingThenFeedThenLayout) {
  struct Case {
    WORD paper;
    WORD finishing;
    DWORD feedable;
    WORD tray;
    BYTE manual;
    int orientation;
  };
  // Letter, paper 1, shows the handover: 0x0606 says nothing about it, so feedable value 2 gives
  // orientation 2, while 0 leaves the result at 0. In the last row 0x0303 decides alone, before
  // the tray is asked.
  const Case cases[] = {
      {9, 0x0606, 0, 1, 0, 2},  // A4 with the 0x0606 position
      {8, 0x0606, 0, 1, 0, 1},  // A3
      {1, 0x0606, 2, 1, 0, 2},  // Letter: the tray decides
      {1, 0x0606, 0, 1, 0, 0},  // a paper the tray does not list
      {1, 0x0000, 3, 4, 1, 2},  // manual feed both ways, direction 1
      {1, 0x0000, 3, 4, 0, 1},
      {1, 0x0303, 1, 1, 0, 2},  // finishing before the tray
  };
  for (const Case& c : cases) {
    int f = render::_Judge_WithFinishing(c.paper, c.finishing, 0);
    if (f == 0) f = render::FeedOrientation(c.feedable, c.tray, c.manual);
    EXPECT_EQ(f, c.orientation) << c.paper << " " << std::hex << c.finishing;
  }
  // A portrait page at one page per side lies in direction 1: only direction 2 turns it. Without
  // device-description data the tray leaves the orientation undecided.
  render::RotationQuestion a4{0, 9, 1, 0, 0, 1, 0, {0x0606, 0}};
  // The same finishing code gives 2 for paper 9 and 1 for paper 8, and only the 2 turns the image.
  EXPECT_TRUE(render::JudgeImageRotation(nullptr, &a4));
  render::RotationQuestion a3{0, 8, 1, 0, 0, 1, 0, {0x0606, 0}};
  EXPECT_FALSE(render::JudgeImageRotation(nullptr, &a3));
  render::RotationQuestion letter{0, 1, 1, 0, 0, 1, 0, {0, 0}};
  // With no finishing code and no device data nothing earlier decides, and the page is not turned.
  EXPECT_FALSE(render::JudgeImageRotation(nullptr, &letter));
  EXPECT_EQ(render::_Judge_WithLayout(0, 0, 2, 0), 2);
  EXPECT_EQ(render::_Judge_WithLayout(1, 0, 8, 0), 1);
  // A missing question is answered with FALSE rather than read.
  EXPECT_FALSE(render::JudgeImageRotation(nullptr, nullptr));
}

// Every finishing code and every paper the centre code names; an undecided first code passes to the
// second.
TEST(ImageRotation, EachFinishingCodeGivesItsOrientation) {
  struct Case {
    WORD paper, first, second;
    int orientation;
  };
  // 0x0101 and 0x0202 give 1, 0x0303 and 0x0404 give 2. For 0x0606 the paper decides: 8 and 12
  // give 1, 9 and 13 give 2, and paper 1 stays undecided. Then 0x0404 in second place supplies the
  // 2, whereas in the last row 0x0202 has already decided and 0x0303 is not used.
  const Case cases[] = {
      {9, 0x0101, 0, 1},      {9, 0x0202, 0, 1},      {8, 0x0303, 0, 2},      {8, 0x0404, 0, 2},
      {8, 0x0606, 0, 1},      {12, 0x0606, 0, 1},     {9, 0x0606, 0, 2},      {13, 0x0606, 0, 2},
      {1, 0x0606, 0, 0},      {9, 0x0505, 0, 0},      {1, 0x0606, 0x0404, 2}, {9, 0x0000, 0x0202, 1},
      {8, 0x0202, 0x0303, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render::_Judge_WithFinishing(c.paper, c.first, c.second), c.orientation)
        << c.paper << " " << std::hex << c.first << " " << c.second;
  }
}

TEST(Booklet, PartitionsOfAtMostGivenSheets) {
  struct Case {
    LONG pages;
    LONG sheets;
    BOOL reverse;
    std::vector<std::pair<WORD, WORD>> expected;
  };
  // A folded sheet holds four pages, so two sheets take eight: 17 pages give 0 to 7, 8 to 15 and a
  // last partition with page 16 alone. Reverse changes the order of the partitions, not the pages
  // inside them.
  const Case cases[] = {
      {17, 2, FALSE, {{0, 7}, {8, 15}, {16, 16}}},
      {17, 2, TRUE, {{16, 16}, {8, 15}, {0, 7}}},
      {17, 0, FALSE, {{0, 16}}},  // no limit: one partition
      {4, 5, FALSE, {{0, 3}}},
  };
  for (const Case& c : cases) {
    // Called twice: without a list it returns the number of partitions, and with one it fills the
    // list and returns 0. The list must have room for that number.
    const int count = render::booklet_getBookletPartitionList(c.pages, c.reverse, c.sheets, nullptr);
    ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.pages << "/" << c.sheets;
    std::vector<render::BookletPartition> list(count);
    EXPECT_EQ(render::booklet_getBookletPartitionList(c.pages, c.reverse, c.sheets, list.data()), 0);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(list[i].first, c.expected[i].first);
      EXPECT_EQ(list[i].last, c.expected[i].second);
    }
  }
  EXPECT_EQ(render::booklet_getBookletPartitionList(0, FALSE, 2, nullptr), 0);
  // 1 means the pages so far fill the given sheets and 2 that there is still room. Pages 0 to 7
  // are the eight that two sheets hold, and 0 to 6 are one short. With a limit of 0 the session
  // does not fill even after 101 pages.
  EXPECT_EQ(render::booklet_checkSession(0, 7, 2, FALSE), 1);
  EXPECT_EQ(render::booklet_checkSession(0, 6, 2, FALSE), 2);
  EXPECT_EQ(render::booklet_checkSession(0, 5, 2, TRUE), 1);  // the cover takes two pages fewer
  EXPECT_EQ(render::booklet_checkSession(0, 100, 0, FALSE), 2);
}

// Every page of a booklet lands on exactly one half; pages past the end are blank.
TEST(Booklet, HalvesHoldEveryPageOnce) {
  // Two pages share a surface, so eight pages need four. The TRUE variant needs one more.
  EXPECT_EQ(render::booklet_getNumOfPaperSurfaces(0, 7, FALSE), 4);
  EXPECT_EQ(render::booklet_getNumOfPaperSurfaces(0, 7, TRUE), 5);
  // The first run fills its surfaces exactly. The second has six pages, which still take four
  // surfaces, because a sheet has two sides, and so leave two halves blank.
  for (LONG last : {7, 5}) {
    const LONG surfaces = render::booklet_getNumOfPaperSurfaces(0, last, FALSE);
    std::vector<LONG> pages;
    for (LONG s = 0; s < surfaces; ++s)
      for (LONG half = 0; half < 2; ++half) pages.push_back(render::booklet_getLogicalPage(0, last, s, 0, half, TRUE, FALSE));
    // The halves come in imposition order, so they are sorted before the comparison.
    std::sort(pages.begin(), pages.end());
    std::vector<LONG> expected;
    for (LONG p = 0; p <= last; ++p) expected.push_back(p);
    // Adds one blank half for each missing page, two when last is 5. They go in front because the
    // sort places kBlankHalf below page 0.
    expected.insert(expected.begin(), 7 - last, render::kBlankHalf);
    EXPECT_EQ(pages, expected) << last;
  }
  EXPECT_EQ(render::booklet_getLogicalPage(0, 7, 0, 0, 1, TRUE, FALSE), 7);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  float out[6];
  render::_rotateLandToPort(out, identity, 100);
  // The result maps (x, y) to (100 - y, x). The quarter turn alone would give negative x values,
  // and the shift by 100 brings them back: (0, 100) lands on (0, 0).
  EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{0, 1, -1, 0, 100, 0}));
}

// A booklet page rests where the layout's print origin says on even pages; on odd pages the corner is
// mirrored over the fold (across it, or along it when the pages lie sideways); no origin centres it.
TEST(Booklet, PrintOriginTurnsOverTheFoldOnOddPages) {
  struct Row {
    DWORD origin, nupOrientation;
    WORD page;
    DWORD expected;
  };
  // Origins 0, 4 and 5 all give 4, the centre. On odd upright pages 1 becomes 0, 2 becomes 3 and 3
  // becomes 2. With sideways pages 1 becomes 2 and 3 becomes 0.
  const Row rows[] = {{0, 0, 0, 4}, {5, 0, 1, 4}, {1, 0, 0, 1}, {1, 0, 1, 0}, {2, 0, 3, 3},
                      {3, 0, 1, 2}, {1, 1, 1, 2}, {3, 1, 5, 0}, {4, 0, 1, 4}, {4, 1, 1, 4}};
  for (const Row& r : rows)
    EXPECT_EQ(render::BookletPrintOrigin(r.origin, r.nupOrientation, r.page), r.expected)
        << r.origin << " " << r.nupOrientation << " page " << r.page;
}

TEST(Booklet, PlacementNeedsTheLayoutsResolution) {
  stream::LayoutInfo layout{};
  render::BookletParams params{};
  // The layout is still all zero here, and lengths cannot be turned into pixels without a
  // resolution, so the call answers -1.
  EXPECT_EQ(render::_set_bookletParams(&params, &layout, 0, FALSE, 0), -1);
  layout.resolutionX = layout.resolutionY = 600;
  // The gutter is in tenths of a millimetre: 254 is 25.4 mm, which makes 600 pixels at 600 dots
  // per inch.
  layout.bookletGutter = 254;  // 1 inch
  ASSERT_EQ(render::_set_bookletParams(&params, &layout, 1, TRUE, 3), 0);
  EXPECT_FLOAT_EQ(params.gutter, 600);
  EXPECT_EQ(params.half, 1u);
  EXPECT_EQ(params.turn180, 1u);
  // The layout names no print origin, so the page is centred.
  EXPECT_EQ(params.printOrigin, 4u);
  // Filled with 7 so that the last check can tell whether a refused call wrote to the matrix.
  float out[6] = {7, 7, 7, 7, 7, 7};
  params.resolutionY = 0;
  EXPECT_EQ(render::booklet_getLayoutMatrics(out, &params), -1);
  EXPECT_EQ(out[0], 7) << "untouched";
}

// Lays a poster of 2 columns and 3 rows with tiles of 100 by 50, under an upright, a turned and a
// skewed page matrix.
TEST(Poster, TileOrderAndMatrices) {
  render::PosterParam p{};
  p.columns = 2;
  p.rows = 3;
  p.tileWidth = 100;
  p.tileHeight = 50;
  const float flipped[6] = {1, 0, 0, -1, 0, 300};
  std::copy(flipped, flipped + 6, p.matrix);
  // Derives the tile order from the matrix and stores it in rowFirst, so it has to run again each
  // time the matrix changes.
  ASSERT_EQ(render::_pstrJob_getDirection(&p), 0);
  EXPECT_EQ(p.rowFirst, 1u);
  float tile[6];
  ASSERT_EQ(render::pstrJob_getPageXform(tile, &p, 0), 0);
  // The flipped y axis makes the rows run from the last to the first, so tile 0 is in row 2 and
  // moves by two tile heights.
  EXPECT_FLOAT_EQ(tile[5], 300 - 2 * 50) << "the first tile is on the last row";
  // Row by row with two columns, tile 3 is the second tile of the second row: column 1 moves it by
  // 100 and row 1 by 50.
  ASSERT_EQ(render::pstrJob_getPageXform(tile, &p, 3), 0);
  EXPECT_FLOAT_EQ(tile[4], -100);
  EXPECT_FLOAT_EQ(tile[5], 300 - 50);
  // Six tiles have the numbers 0 to 5, so 6 is refused.
  EXPECT_EQ(render::pstrJob_getPageXform(tile, &p, 6), -1);

  const float turned[6] = {0, 1, 1, 0, 0, 0};
  std::copy(turned, turned + 6, p.matrix);
  ASSERT_EQ(render::_pstrJob_getDirection(&p), 0);
  EXPECT_EQ(p.rowFirst, 0u);
  // Now the tiles run down the columns. With three rows, 4 / 3 gives column 1 and the remainder 1
  // gives row 1.
  ASSERT_EQ(render::pstrJob_getPageXform(tile, &p, 4), 0);
  EXPECT_FLOAT_EQ(tile[4], -100) << "column 1";
  EXPECT_FLOAT_EQ(tile[5], -50) << "row 1";

  const float skewed[6] = {1, 1, 0, 1, 0, 0};
  std::copy(skewed, skewed + 6, p.matrix);
  // A direction needs a matrix of plain quarter turns or mirrorings. Here x feeds both axes, and
  // no tile order fits.
  EXPECT_EQ(render::_pstrJob_getDirection(&p), -1);
  p.columns = 0;
  EXPECT_EQ(render::pstrJob_getPageXform(tile, &p, 0), -1);
}

class PosterMarks : public DrawTest {};

TEST_F(PosterMarks, CropMarksAt600DotsPerInch) {
  stream::LayoutInfo& layout = pdev()->layoutInfo;
  layout.resolutionX = layout.resolutionY = 600;
  // Paper sizes are tenths of a millimetre, converted as 2000 * 600 / 254 = 4724.4 and cut to
  // whole pixels.
  layout.outputPaper.imageableWidth = 2000;   // 200 mm: 4724 pixels
  layout.outputPaper.imageableLength = 2800;  // 6614 pixels
  ASSERT_EQ(render::pstrJob_drawPosterTonbo(pdev()), 0);
  const std::vector<Command> w = Written();
  const auto width = std::find_if(w.begin(), w.end(), [](const Command& c) { return c.code == "A D"; });
  ASSERT_NE(width, w.end());
  EXPECT_EQ(width->view().i16(0), 2);
  // Finds the first B B command. The B P command right after it is taken as its line, so the two
  // must stay adjacent in the stream.
  const auto move = std::find_if(w.begin(), w.end(), [](const Command& c) { return c.code == "B B"; });
  ASSERT_NE(move, w.end());
  EXPECT_EQ(move->view().i16(0), 2);
  const auto line = std::next(move);
  ASSERT_EQ(line->code, "B P");
  // The mark begins at 2 and runs 236 pixels, which is 10 mm at this resolution: 100 * 600 / 254 =
  // 236.2.
  EXPECT_EQ(line->view().i16(6), 2 + 236);
  EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const Command& c) { return c.code == "B D"; }), 12);
  EXPECT_EQ(w.back().code, "A a");
}

}  // namespace
}  // namespace kvt::test
