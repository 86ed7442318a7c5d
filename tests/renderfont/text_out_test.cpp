#include <gtest/gtest.h>

#include "stream_reader.h"
#include "text_job.h"

namespace kvt::test {
namespace {

using TextOutTest = TextJobTest;

// TrueType fonts are never replaced by resident fonts.
const std::string kTrueTypeOnly = "set 0x0124 1\n";

size_t GlyphSets(const std::vector<std::string>& codes) {
  return TextJobTest::Count(codes, "D F") + TextJobTest::Count(codes, "D f") + TextJobTest::Count(codes, "D E") +
         TextJobTest::Count(codes, "D e");
}

TEST_F(TextOutTest, WhileFormsAreMadeTheStringGoesAsOneGlyphSet) {
  const auto codes = Codes(Play("set 0x0124 1\nset 0x0150 1\nset 0x0152 \"REPORT\"\npage\ntext 300 300 \"Quarterly report\"\n"));
  EXPECT_EQ(Count(codes, "D F"), 1u);
  EXPECT_EQ(Count(codes, "D L") + Count(codes, "D H"), 0u);
  EXPECT_EQ(Count(codes, "A K"), 1u) << "draw mode before the glyphs";
}

TEST_F(TextOutTest, GlyphMemoryGetsEachCharacterOnceAndShowsItEveryTime) {
  // 100 pixels at 600 dpi: a 12-point string.
  const auto codes = Codes(Play(kTrueTypeOnly + "page\nfont \"Liberation Sans\" 100\ntext 300 300 \"abcabca\"\ntext 300 600 \"cab\"\n"));
  EXPECT_EQ(Count(codes, "D L") + Count(codes, "D H"), 3u);
  EXPECT_EQ(Count(codes, "D M") + Count(codes, "D I"), 10u);
  EXPECT_EQ(GlyphSets(codes), 0u);
}

// Pages that come back in another order (reverse order, posters) each register the glyphs they show:
// no sheet may show a glyph that only a sheet printed after it puts into the device's memory.
TEST_F(TextOutTest, PagesPrintedOutOfOrderEachRegisterTheirGlyphs) {
  const std::string pages = "page\nfont \"Liberation Sans\" 100\ntext 300 300 \"abc\"\npage\ntext 300 300 \"cab\"\n";
  struct Case {
    const char* what;
    std::string settings;
    size_t registrations;
  };
  const Case cases[] = {
      {"in order", "", 3},
      {"reverse order", "set 0x0520 1\n", 6},
      {"poster", "set 0x0141 1\nset 0x0128 0x0202\n", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto codes = Codes(Play(kTrueTypeOnly + "set 0x010E 2\n" + c.settings + pages));
    EXPECT_EQ(Count(codes, "D L") + Count(codes, "D H"), c.registrations);
  }
}

TEST_F(TextOutTest, PositionsBeyondSixteenBitsUseTheFloatForms) {
  const auto codes = Codes(Play(kTrueTypeOnly + "page\nfont \"Liberation Sans\" 100\ntext 40000 300 \"ab\"\ntext 300 300 \"ab\"\n"));
  EXPECT_EQ(Count(codes, "D m") + Count(codes, "D i"), 2u);
  EXPECT_EQ(Count(codes, "D M") + Count(codes, "D I"), 2u);
}

// Bitmap or outline records by their first word.
std::pair<size_t, size_t> RecordKinds(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  size_t bitmaps = 0, outlines = 0;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    const dump::PayloadView v(c.payload, c.length);
    uint64_t at = 0;
    if (c.code == stream::KvtGlyphsData) at = v.u32(12);
    else if (c.code == stream::KvtRegistChar) at = 12;
    else if (c.code == stream::KvtRegistCharB) at = 10;
    else continue;
    (v.be32(at) & 0x400000 ? bitmaps : outlines) += 1;
  }
  return {bitmaps, outlines};
}

TEST_F(TextOutTest, PointSizeChoosesBitmapsOrOutlinesAndTheGlyphMemory) {
  struct Case {
    const char* name;
    const char* bitmapLimit;  // item 0x15A: bitmaps up to this point size
    int em;                   // pixels at 600 dpi
    bool outlines;
    bool glyphMemory;
  };
  const Case cases[] = {
      {"40 points, bitmaps up to 50: bitmaps as direct data", "50", 333, false, false},
      {"40 points, bitmaps up to 30: outlines into the glyph memory", "30", 333, true, true},
      {"12 points, bitmaps up to 50: bitmaps into the glyph memory", "50", 100, false, true},
      // Both limits on both sides: bitmaps up to the item's point size, the glyph memory up to 36 points.
      {"36 points, bitmaps up to 36: bitmaps into the glyph memory", "36", 300, false, true},
      {"36 points, bitmaps up to 35: outlines into the glyph memory", "35", 300, true, true},
      {"37 points, bitmaps up to 50: bitmaps as direct data", "50", 309, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stream = Play(kTrueTypeOnly + "set 0x015A " + c.bitmapLimit + "\npage\nfont \"Liberation Sans\" " +
                             std::to_string(c.em) + "\ntext 300 300 \"Ogle\"\n");
    const auto codes = Codes(stream);
    EXPECT_EQ(Count(codes, "D H") + Count(codes, "D L") > 0, c.glyphMemory);
    const auto [bitmaps, outlines] = RecordKinds(stream);
    EXPECT_EQ(outlines > 0, c.outlines);
    EXPECT_EQ(bitmaps > 0, !c.outlines);
  }
}

TEST_F(TextOutTest, ResidentFontsStandInForTrueTypeFontsAsTheSettingsAllow) {
  struct Case {
    const char* name;
    const char* settings;
    const char* font;
    const char* text;
    size_t strings;  // device-font strings: 'D','A' commands
    const char* form;  // the string command expected, or "" for downloaded glyphs only
  };
  const Case cases[] = {
      {"monospace: one evenly spaced string", "set 0x0011 3\nset 0x0124 0\n", "Courier New", "abc", 1, "D C"},
      {"proportional: a position per glyph", "set 0x0011 3\nset 0x0124 0\n", "Arial", "Wave", 1, "D D"},
      {"full match for a face the table lacks", "set 0x0011 3\nset 0x0124 0\n", "DejaVu Sans", "Wave", 1, "D D"},
      {"table only: a face it lacks stays TrueType", "set 0x0011 3\nset 0x0124 2\n", "DejaVu Sans", "Wave", 0, ""},
      {"table only: a face it names", "set 0x0011 3\nset 0x0124 2\n", "Arial", "Wave", 1, "D D"},
      // The printer interface derives the font type from dmTTOption: download (1) keeps font type 1.
      {"font type 1 never substitutes", "set 0x0011 1\nset 0x0124 1\n", "Arial", "Wave", 0, ""},
      {"TrueType downloaded as bitmaps", "set 0x0011 1\nset 0x0124 0\n", "Arial", "Wave", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto codes = Codes(Play(std::string(c.settings) + "page\nfont \"" + c.font + "\" 60\ntext 300 300 \"" +
                                  c.text + "\"\n"));
    EXPECT_EQ(Count(codes, "D A"), c.strings);
    if (c.strings != 0) EXPECT_EQ(Count(codes, c.form), 1u);
    else EXPECT_GT(Count(codes, "D H") + Count(codes, "D L"), 0u);
  }
}

}  // namespace
}  // namespace kvt::test
