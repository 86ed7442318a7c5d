#include <gtest/gtest.h>

#include "text_job.h"

namespace kvt::test {
namespace {

using TextOutTest = TextJobTest;

size_t GlyphSets(const std::vector<std::string>& codes) {
  return TextJobTest::Count(codes, "D F") + TextJobTest::Count(codes, "D f") + TextJobTest::Count(codes, "D E") +
         TextJobTest::Count(codes, "D e");
}

TEST_F(TextOutTest, WhileFormsAreMadeTheStringGoesAsOneGlyphSet) {
  const auto codes = Codes(Play("set 0x0150 1\npage\ntext 300 300 \"Quarterly report\"\n"));
  EXPECT_EQ(Count(codes, "D F"), 1u);
  EXPECT_EQ(Count(codes, "D L") + Count(codes, "D H"), 0u);
  EXPECT_EQ(Count(codes, "A K"), 1u) << "draw mode before the glyphs";
}

TEST_F(TextOutTest, GlyphMemoryGetsEachCharacterOnceAndShowsItEveryTime) {
  // 100 pixels at 600 dpi: a 12-point string.
  const auto codes = Codes(Play("page\nfont \"Liberation Sans\" 100\ntext 300 300 \"abcabca\"\ntext 300 600 \"cab\"\n"));
  EXPECT_EQ(Count(codes, "D L") + Count(codes, "D H"), 3u);
  EXPECT_EQ(Count(codes, "D M") + Count(codes, "D I"), 10u);
  EXPECT_EQ(GlyphSets(codes), 0u);
}

TEST_F(TextOutTest, PositionsBeyondSixteenBitsUseTheFloatForms) {
  const auto codes = Codes(Play("page\nfont \"Liberation Sans\" 100\ntext 40000 300 \"ab\"\ntext 300 300 \"ab\"\n"));
  EXPECT_EQ(Count(codes, "D m") + Count(codes, "D i"), 2u);
  EXPECT_EQ(Count(codes, "D M") + Count(codes, "D I"), 2u);
}

}  // namespace
}  // namespace kvt::test
