/*
 * Checks how rows of glyphs are spread over glyph-set commands: by glyph count, by bytes of
 * outline data, and by whether the offsets need the float form. The tests make one font, lay out a
 * row of one repeated glyph with Row, and call the bitmap or outline writer directly. Flushed then
 * hands over the bytes, which SplitStream cuts back into commands to be counted or named.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine_font.h"
#include "render/stream_fixture.h"
#include "stream_reader.h"
#include "winnt4.0/render/commands/glyph_commands.h"

namespace kvt::test {
namespace {

class GlyphLimitsTest : public StreamTest {
 protected:
  void TearDown() override {
    StreamTest::TearDown();
    engine::DeleteFont(font_);
  }
  // Call this once per test: font_ holds a single pointer, and TearDown deletes just that font.
  FONTOBJ* Font(bool bitmapSized) {
    engine::FontRequest request;
    request.face = u"Liberation Mono";
    request.emHeight = bitmapSized ? 8 : 400;
    font_ = engine::CreateTrueTypeFont(request);
    return font_;
  }
  // Glyph counts of the glyph-set commands written, in order.
  std::vector<ULONG> GlyphCounts() {
    const std::vector<BYTE> bytes = Flushed();
    std::vector<dump::KvtIssue> issues;
    std::vector<ULONG> counts;
    for (const auto& c : dump::SplitStream(bytes.data(), bytes.size(), issues)) {
      const dump::PayloadView v(c.payload, c.length);
      // The 16-bit field counts offsets, and the first glyph has none, hence the + 1. Form 3
      // stores two values per glyph: 65534 / 2 + 1 = 32768, against 65535 + 1 = 65536 along one
      // axis.
      if (c.code == stream::KvtGlyphsData) counts.push_back(v.u16(6) / (v.u8(5) == 3 ? 2u : 1u) + 1);
      if (c.code == stream::KvtGlyphsDataF) counts.push_back(v.u16(10) / (v.u8(9) == 3 ? 2u : 1u) + 1);
      if (c.code == stream::KvtGlyphData || c.code == stream::KvtGlyphDataF) counts.push_back(1);
    }
    return counts;
  }
  // Staggering moves every second glyph down one pixel, so the row no longer lies on one axis and
  // needs free positions.
  std::vector<GLYPHPOS> Row(FONTOBJ* font, ULONG n, LONG step, bool staggered, const char16_t* c = u"i") {
    HGLYPH glyph = 0;
    PVOID data = nullptr;
    // The probe string serves only to look up the glyph handle, which is copied out before the
    // string is deleted.
    STROBJ* probe = engine::CreateString(font, c, {0, 0}, {});
    glyph = probe->pgp[0].hg;
    engine::DeleteString(probe);
    EXPECT_EQ(FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &data), 1u);
    std::vector<GLYPHPOS> positions(n);
    for (ULONG i = 0; i < n; ++i) positions[i] = {glyph, nullptr, {static_cast<LONG>(i) * step, staggered ? LONG(i % 2) : 0}};
    return positions;
  }

 private:
  FONTOBJ* font_ = nullptr;
};

TEST_F(GlyphLimitsTest, GlyphsBeyondOneCommandGoIntoFurtherCommands) {
  struct Case {
    const char* name;
    ULONG glyphs;
    bool staggered;  // free positions take at most 32768 glyphs a command
    std::vector<ULONG> expected;
  };
  const Case cases[] = {
      {"along x", 70000, false, {65536, 4464}},
      {"free positions", 70000, true, {32768, 32768, 4464}},
      {"exactly one command", 65536, false, {65536}},
  };
  FONTOBJ* font = Font(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Reset();
    stream::psinitbuf(s());
    const std::vector<GLYPHPOS> positions = Row(font, c.glyphs, 1, c.staggered);
    ASSERT_TRUE(stream::kvt_drawbitmapB(s(), font, positions.data(), c.glyphs));
    EXPECT_EQ(GlyphCounts(), c.expected);
  }
}

TEST_F(GlyphLimitsTest, OutlineDataOfACommandStaysWithin24Bits) {
  FONTOBJ* font = Font(false);
  stream::KvtOutlineOptions options;
  const DWORD size = stream::GetCharSize(font, Row(font, 1, 1, false, u"@")[0].hg, stream::kGlyphOutline, options);
  ASSERT_GT(size, 0u);
  // One glyph more than fits would already split the row; this takes two. With a limit of 1000 and
  // a size of 300, 3 + 2 = 5 glyphs need 1500 bytes, so two commands are enough.
  const ULONG n = static_cast<ULONG>(stream::kMaxGlyphDataBytes / size + 2);
  ASSERT_LT(n, stream::kGlyphsPerAxisCommand) << "the data limit, not the glyph limit, must split";
  const std::vector<GLYPHPOS> positions = Row(font, n, 1, false, u"@");
  ASSERT_TRUE(stream::kvt_drawoutlineB(s(), font, positions.data(), n, options));
  const std::vector<ULONG> counts = GlyphCounts();
  EXPECT_EQ(counts.size(), 2u);
  ULONG total = 0;
  // This n hides the row length inside the loop; the check after it compares with the row length
  // again, so no glyph may be lost or sent twice.
  for (ULONG n : counts) total += n;
  EXPECT_EQ(total, n);
}

TEST_F(GlyphLimitsTest, OffsetsBeyondSixteenBitsUseTheFloatForm) {
  FONTOBJ* font = Font(true);
  const std::vector<GLYPHPOS> near = Row(font, 3, 100, false);
  // The last glyph lies 2 * 20000 = 40000 from the first, beyond the signed 16-bit maximum of
  // 32767, though each single step would fit. The near row ends at 200.
  const std::vector<GLYPHPOS> far = Row(font, 3, 20000, false);
  ASSERT_TRUE(stream::kvt_drawbitmapB(s(), font, near.data(), 3));
  ASSERT_TRUE(stream::kvt_drawbitmapB(s(), font, far.data(), 3));
  const std::vector<BYTE> bytes = Flushed();
  std::vector<dump::KvtIssue> issues;
  std::vector<std::string> codes;
  for (const auto& c : dump::SplitStream(bytes.data(), bytes.size(), issues)) codes.push_back(dump::CodeText(c.code));
  EXPECT_EQ(codes, (std::vector<std::string>{"D F", "D f"}));
}

}  // namespace
}  // namespace kvt::test
