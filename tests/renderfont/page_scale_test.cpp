// Text on a page that the page matrix scales: outlines instead of bitmaps, and the grey-text window
// judged by the size the text has on the sheet.
#include <gtest/gtest.h>

#include "stream_reader.h"
#include "text_job.h"
#include "winnt4.0/render/text/text_forms.h"

namespace kvt::test {
namespace {

using PageScaleTest = TextJobTest;

// A page counts as unscaled when each axis length times its resolution gives about 72 units per
// inch: 0.12 * 600 and 0.24 * 300 both do. The tolerance cases pin the edge between 72.0107 and
// 72.011. Points are the em times the smaller axis scale, so 100 pixels at 0.24 by 0.12 give 12.
// The quarter turn has zeros on the diagonal, so the lengths must come from whole axes.
TEST(PageMatrixSize, ScaleAndPhysicalPointsFollowThePageMatrix) {
  struct Case {
    const char* name;
    FLOATOBJ m[6];
    LONG rx, ry;
    bool scaled;
    LONG points;  // of an em of 100 pixels
  };
  const Case cases[] = {
      {"600 dpi, y upwards", {0.12f, 0, 0, -0.12f, 30, 800}, 600, 600, false, 12},
      {"300 by 600 dpi", {0.24f, 0, 0, -0.12f, 0, 0}, 300, 600, false, 12},
      {"turned a quarter", {0, 0.12f, -0.12f, 0, 0, 0}, 600, 600, false, 12},
      {"within the tolerance", {72.0107f / 600, 0, 0, -71.9893f / 600, 0, 0}, 600, 600, false, 12},
      {"just past it", {72.011f / 600, 0, 0, -0.12f, 0, 0}, 600, 600, true, 12},
      {"half size", {0.06f, 0, 0, -0.06f, 0, 0}, 600, 600, true, 6},
      {"stretched across only: the smaller axis", {0.24f, 0, 0, -0.12f, 0, 0}, 600, 600, true, 12},
      {"identity: the page in pixels", {1, 0, 0, 1, 0, 0}, 600, 600, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(render::IsScaledPage(c.m, c.rx, c.ry) != FALSE, c.scaled);
    EXPECT_EQ(render::PhysicalPoints(100, c.m), c.points);
  }
  // The product is far beyond a LONG, so the result has to stop at the largest value instead of
  // wrapping.
  const FLOATOBJ huge[6] = {1e30f, 0, 0, 1e30f, 0, 0};
  EXPECT_EQ(render::PhysicalPoints(100, huge), 0x7FFFFFFF);
}

// Each downloaded or direct glyph record: its head word and point count.
struct GlyphRecord {
  uint32_t head;
  uint16_t points;
};
// Reads one record per command, so a glyph set contributes just its first glyph. In a glyph set
// the record's offset is itself stored in the payload; the two register commands have it at a
// fixed place. Other commands are skipped.
std::vector<GlyphRecord> GlyphRecords(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  std::vector<GlyphRecord> records;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    const dump::PayloadView v(c.payload, c.length);
    uint64_t at = 0;
    if (c.code == stream::KvtGlyphsData) at = v.u32(12);
    else if (c.code == stream::KvtRegistChar) at = 12;
    else if (c.code == stream::KvtRegistCharB) at = 10;
    else continue;
    records.push_back({v.be32(at), v.be16(at + 4)});
  }
  return records;
}

// Bits of a record's head word. A record without the bitmap bit is taken as an outline.
constexpr uint32_t kBitmapRecord = 0x400000;
constexpr uint32_t kGreyRecord = 0x01000000;

const char* const kUnscaled = "";
const char* const kFourUp = "set 0x0127 4\n";
const char* const kHalfZoom = "set 0x0501 1\nset 0x0107 50\n";
// Zoom is switched on here but leaves the size alone, which separates the setting from its effect
// on the page matrix.
const char* const kFullZoom = "set 0x0501 1\nset 0x0107 100\n";

TEST_F(PageScaleTest, ScaledPagesDrawOutlinesWhereBitmapsWouldDo) {
  struct Case {
    const char* name;
    const char* layout;
    bool outlines;
  };
  const Case cases[] = {
      {"unscaled", kUnscaled, false},
      {"zoom at 100 %", kFullZoom, false},
      {"4-up", kFourUp, true},
      {"zoom at 50 %", kHalfZoom, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 12 points, bitmaps up to 50 points, no outline capability.
    const auto records = GlyphRecords(Play(std::string("set 0x0124 1\nset 0x015A 50\n") + c.layout +
                                           "page\nfont \"Liberation Sans\" 100\ntext 300 300 \"Ogle\"\n"));
    // Without a record the loop below would pass without checking anything.
    ASSERT_FALSE(records.empty());
    for (const GlyphRecord& r : records) EXPECT_EQ((r.head & kBitmapRecord) == 0, c.outlines);
  }
}

// The same em changes its answer with the layout: 200 pixels are 200 * 72 / 600 = 24 points, too
// large for grey, but 12 on the sheet at 50 %, which is inside the window. 100 pixels go the other
// way, from 12 down to 6, which is too small.
TEST_F(PageScaleTest, GreyTextWindowUsesTheSizeOnTheSheet) {
  struct Case {
    const char* name;
    const char* layout;
    int em;  // pixels at 600 dpi
    bool grey;
  };
  const Case cases[] = {
      {"12 points unscaled", kUnscaled, 100, true},
      {"24 points unscaled", kUnscaled, 200, false},
      {"24 points on a 4-up page: about 12", kFourUp, 200, true},
      {"12 points on a 4-up page: about 6", kFourUp, 100, false},
      {"24 points at 50 %", kHalfZoom, 200, true},
      {"12 points at 50 %", kHalfZoom, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Outlines always (bitmaps up to 0 points), grey text on, black text copied.
    const auto records = GlyphRecords(Play(std::string("set 0x0124 1\nset 0x015A 0\nset 0x051B 1\n") + c.layout +
                                           "page\nfont \"Liberation Sans\" " + std::to_string(c.em) +
                                           "\ntext 300 300 \"@&\"\n"));
    bool rich = false, grey = false;
    for (const GlyphRecord& r : records) {
      EXPECT_EQ(r.head & kBitmapRecord, 0u);
      rich = rich || r.points >= 50;
      // One grey record is enough for true, while a false case demands that no record read carries
      // the bit.
      grey = grey || (r.head & kGreyRecord) != 0;
    }
    ASSERT_TRUE(rich) << "a glyph with enough points to be grey";
    EXPECT_EQ(grey, c.grey);
  }
}

}  // namespace
}  // namespace kvt::test
