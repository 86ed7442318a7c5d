// The glyphs the stream carries, drawn by kvtdump's glyph renderer, against FreeType's own rendering of
// the same glyphs at the same places. Bitmaps come from hinted 1-bit rendering and outlines are filled
// at pixel centres, so the two never match pixel for pixel: they must overlap by the stated share.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glyph_render.h"
#include "platform/engine/engine_font.h"
#include "text_job.h"

namespace kvt::test {
namespace {

// The share of ink that both renderings have, out of the ink that either has.
constexpr double kMinimumOverlap = 0.85;

// settings are script lines played before the page, which choose between bitmaps and outlines and
// between direct data and the glyph memory.
struct Sample {
  const char* name;
  const char* settings;
  const char16_t* face;
  LONG em;
  const char* text;
};

// FreeType's anti-aliased rendering of the string, ink where coverage is at least half.
dump::GlyphCanvas FreeTypeRendering(const Sample& s, POINTL origin, const dump::GlyphCanvas& area) {
  // The same place and size as the other canvas, because Overlap compares the two ink arrays index
  // by index.
  dump::GlyphCanvas canvas(area.left, area.top, area.width, area.height);
  engine::FontRequest request;
  request.face = s.face;
  request.emHeight = s.em;
  FONTOBJ* font = engine::CreateTrueTypeFont(request);
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  // The script places text by the top of its cell, the engine's string by its baseline, so the
  // ascender, scaled from font units to pixels, is added to y.
  const POINTL baseline{origin.x, origin.y + static_cast<LONG>(static_cast<LONGLONG>(ifi->fwdWinAscender) * s.em /
                                                                ifi->fwdUnitsPerEm)};
  // Widens byte by byte, which is right for ASCII text only.
  const std::u16string text(s.text, s.text + std::char_traits<char>::length(s.text));
  STROBJ* str = engine::CreateString(font, text, baseline, {});
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The function returns a value, so the fatal ASSERT macros cannot be used here.
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, engine::FontFileFor(s.face, false, false, nullptr, nullptr).c_str(), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.em));
  for (ULONG i = 0; i < str->cGlyphs; ++i) {
    // Each glyph is drawn at the position the engine gave it, so FreeType's own advances play no
    // part. This relies on one glyph per character.
    const GLYPHPOS& p = str->pgp[i];
    if (FT_Load_Char(face, text[i], FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col)
        if (bm.buffer[static_cast<ptrdiff_t>(row) * bm.pitch + col] >= 128)
          canvas.Set(p.ptl.x + face->glyph->bitmap_left + static_cast<int32_t>(col),
                     p.ptl.y - face->glyph->bitmap_top + static_cast<int32_t>(row));
  }
  // The face belongs to the library and is released before it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  engine::DeleteString(str);
  engine::DeleteFont(font);
  return canvas;
}

double Overlap(const dump::GlyphCanvas& a, const dump::GlyphCanvas& b) {
  size_t both = 0, either = 0;
  for (size_t i = 0; i < a.ink.size(); ++i) {
    both += a.ink[i] && b.ink[i];
    either += a.ink[i] || b.ink[i];
  }
  // Two empty canvases count as 0, not as a perfect match, so a stream that draws nothing fails.
  return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

using GlyphCompareTest = TextJobTest;

// Plays each sample as a job, draws the glyphs found in its stream and compares them with
// FreeType's. The four samples pair bitmaps and outlines with direct data and the glyph memory, so
// each way of sending a glyph is drawn once.
TEST_F(GlyphCompareTest, StreamGlyphsCoverWhatFreeTypeDraws) {
  const Sample samples[] = {
      {"bitmaps as direct data", "set 0x015A 50\nset 0x0150 1\nset 0x0152 \"GLYPHS\"\n", u"Liberation Serif", 90, "Quartz & jigsaw"},
      {"outlines as direct data", "set 0x015A 1\nset 0x0150 1\nset 0x0152 \"GLYPHS\"\n", u"Liberation Sans", 120, "Vexing Wolf"},
      {"bitmaps from the glyph memory", "set 0x015A 50\n", u"DejaVu Sans", 80, "ballot ballot"},
      {"outlines from the glyph memory", "set 0x015A 1\n", u"Liberation Mono", 150, "Rx{}"},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    const POINTL origin{200, 300};
    std::string face(s.face, s.face + std::char_traits<char16_t>::length(s.face));
    const std::vector<uint8_t> stream =
        Play(std::string(s.settings) + "set 0x0124 1\npage\nfont \"" + face + "\" " + std::to_string(s.em) + "\ntext " +
             std::to_string(origin.x) + " " + std::to_string(origin.y) + " \"" + s.text + "\"\n");
    // Large enough for the samples at this origin; the same area is then used for FreeType's
    // canvas.
    dump::GlyphCanvas drawn(0, 0, 3000, 800);
    ASSERT_EQ(dump::RenderStreamGlyphs(stream.data(), stream.size(), &drawn), "");
    const dump::GlyphCanvas expected = FreeTypeRendering(s, origin, drawn);
    const double overlap = Overlap(drawn, expected);
    // The limit itself is not enough: 850 shared of 1000 inked pixels would fail. The other
    // samples still run after a failure.
    EXPECT_GT(overlap, kMinimumOverlap);
    // Keeps the measured share in the test report, where a slow decline shows before the limit is
    // reached.
    RecordProperty(s.name, std::to_string(overlap));
  }
}

}  // namespace
}  // namespace kvt::test
