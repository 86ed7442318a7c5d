/*
 * Draws text through GDI calls onto canvases and checks the resulting pixels and measurements. The
 * usual path is to paint a canvas white, select a font, draw, collect the pixels that are no
 * longer white, and compare that set or its bounding box with what is expected. For glyph shapes
 * the reference is FreeType, run directly on the font file that the GDI side reports for the same
 * font. A font is selected out of the canvas before it is deleted, so the canvas does not keep a
 * handle to a deleted object.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>

namespace {

using kvt::testgdi::DibCanvas;
using Ink = std::set<std::pair<int, int>>;

// Ink is whatever differs from the paper colour, not just the text colour. An opaque text
// background in another colour would count as well, so tests that compare glyph shapes draw in
// TRANSPARENT mode.
Ink InkOf(const DibCanvas& canvas, int width, int height, DWORD paper) {
  Ink ink;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (canvas.Value(x, y) != paper) ink.insert({x, y});
    }
  }
  return ink;
}

// A negative height asks for the character height, a positive one for the cell height. The
// escapement is passed as the orientation too, so the letters turn together with their baseline.
// Smoothing is switched off because the ink sets are compared with one-bit bitmaps; grey edge
// pixels would count as ink and break the match. The caller owns the returned font and deletes it.
HFONT Font(const char16_t* face, LONG height, LONG escapement = 0, LONG weight = FW_NORMAL, BYTE italic = 0,
           BYTE underline = 0, BYTE strike = 0) {
  return CreateFontW(height, 0, escapement, escapement, weight, italic, underline, strike, DEFAULT_CHARSET, 0, 0,
                     NONANTIALIASED_QUALITY, 0, reinterpret_cast<LPCWSTR>(face));
}

// FreeType's own one-bit rendering of the glyphs, placed from the pen position on the baseline.
Ink FreeTypeInk(const std::string& path, int em, std::u32string_view text, int x, int baseline) {
  FT_Library library;
  FT_Face face;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(em), static_cast<FT_UInt>(em));
  Ink ink;
  for (const char32_t c : text) {
    // The mono target selects hinting meant for one-bit output and belongs with the mono render
    // mode below. Embedded bitmaps are skipped, so the outline is what gets rendered.
    FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
      for (unsigned col = 0; col < b.width; ++col) {
        // Each byte holds eight pixels, leftmost in the highest bit, and pitch is the number of
        // bytes from one row to the next. Column 10 is in byte 1 at bit 7 - 2 = 5.
        if ((b.buffer[row * b.pitch + col / 8] >> (7 - col % 8)) & 1) {
          // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence
          // the subtraction: with a baseline of 30 and a top of 14 the first row lands on y = 16.
          ink.insert({x + face->glyph->bitmap_left + static_cast<int>(col), baseline - face->glyph->bitmap_top + static_cast<int>(row)});
        }
      }
    }
    // Advances are in 64ths of a pixel, and adding 32 first rounds to the nearest whole one: 736
    // is 11.5 pixels, and (736 + 32) >> 6 gives 12. The pen therefore stays on whole pixels, and
    // no kerning is applied.
    x += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ink;
}

// The dialog font's zero at the size of a 96-pixels-per-inch screen stands on straight sides, as the
// other digits do: the face's own instructions for black-and-white pixels bulge its sides in the
// middle, so that two zeros side by side read like a crossed-out letter.
TEST(TextTest, ADialogZeroStandsOnStraightSides) {
  for (const LONG height : {-11, -13}) {
    HFONT font = Font(u"MS Shell Dlg", height);
    DibCanvas canvas(40, 30, 32);
    PatBlt(canvas.dc(), 0, 0, 40, 30, WHITENESS);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    ASSERT_TRUE(TextOutW(canvas.dc(), 5, 5, u"0", 1));
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    std::map<int, std::pair<int, int>> rows;  // y -> leftmost and rightmost ink
    for (const auto& [x, y] : InkOf(canvas, 40, 30, 0xFFFFFF)) {
      auto [at, added] = rows.emplace(y, std::make_pair(x, x));
      // The emplace leaves an existing row as it is, so the iterator points at the row's entry
      // whether it is new or old, and this widens it. Ink at x = 6 and x = 10 in one row ends as
      // {6, 10}.
      at->second = {std::min(at->second.first, x), std::max(at->second.second, x)};
    }
    // The loop below skips two rows at each end. Five rows leave one to look at; four would leave
    // none, and with fewer the two iterators would cross. That is why this stops the test instead
    // of merely recording a failure.
    ASSERT_GT(rows.size(), 4u) << height;
    // Between the round top and bottom rows the sides are straight.
    std::set<int> lefts, rights;
    for (auto row = std::next(rows.begin(), 2); row != std::prev(rows.end(), 2); ++row) {
      lefts.insert(row->second.first);
      rights.insert(row->second.second);
    }
    // A set of size one means that all the middle rows begin in the same column; the next line
    // says the same of where they end.
    EXPECT_EQ(lefts.size(), 1u) << height;
    EXPECT_EQ(rights.size(), 1u) << height;
  }
}

// Taking the path from the realized font makes both sides render the same file, so a difference
// here comes from rendering or placement, not from the choice of a face. The whole ink sets must
// be equal: one stray pixel or an advance rounded differently fails the test.
TEST(TextTest, GlyphsMatchFreeTypesRenderingOfTheSameFile) {
  for (const char16_t* faceName : {u"Arial", u"Times New Roman", u"Courier New", u"MS Shell Dlg"}) {
    HFONT font = Font(faceName, -20);
    const auto realized = kvt::test::RealizeFont(font);
    ASSERT_TRUE(realized.has_value());
    EXPECT_EQ(realized->pixelHeight, 20);
    DibCanvas canvas(120, 40, 32);
    PatBlt(canvas.dc(), 0, 0, 120, 40, WHITENESS);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // With TA_BASELINE the y of 30 is the baseline itself, the same value FreeTypeInk receives.
    // Otherwise y would be the top of the cell and the ascent would have to be added.
    SetTextAlign(canvas.dc(), TA_BASELINE);
    ASSERT_TRUE(TextOutW(canvas.dc(), 5, 30, u"Agy&", 4));
    EXPECT_EQ(InkOf(canvas, 120, 40, 0xFFFFFF), FreeTypeInk(realized->path, 20, U"Agy&", 5, 30));
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), u"Agy&", 4, &extent));
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
    EXPECT_EQ(extent.cy, metrics.tmHeight);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 20);  // a negative height is the character height
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
}

TEST(TextTest, PositiveHeightIsTheCellHeightAndFacesMapToPinnedFiles) {
  struct Case {
    const char16_t* face;
    const char* file;
  };
  // The file is matched by a part of its path. The dot in "ipag." matters: without it, the
  // proportional "ipagp" would match too. The last row is a face that does not exist and must fall
  // back to the sans font.
  const Case cases[] = {{u"MS Shell Dlg", "LiberationSans-Regular"}, {u"Times New Roman", "LiberationSerif-Regular"},
                        {u"Courier New", "LiberationMono-Regular"}, {u"MS UI Gothic", "ipagp"},
                        {u"MS Gothic", "ipag."}, {u"No Such Face", "LiberationSans-Regular"}};
  DibCanvas canvas(4, 4, 32);
  for (const Case& c : cases) {
    HFONT font = Font(c.face, 24);
    EXPECT_NE(kvt::test::RealizeFont(font)->path.find(c.file), std::string::npos) << c.file;
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc(), &metrics);
    EXPECT_NEAR(metrics.tmHeight, 24, 1) << c.file;
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
  // Bold and italic are both expected to be simulated for this face, not taken from separate
  // files.
  HFONT bold = Font(u"MS Gothic", -12, 0, FW_BOLD, 1);
  EXPECT_TRUE(kvt::test::RealizeFont(bold)->simulateBold);
  EXPECT_TRUE(kvt::test::RealizeFont(bold)->simulateItalic);
  DeleteObject(bold);
}

// Japanese text in a dialog face: the glyphs Liberation Sans lacks come from the proportional IPA
// Gothic, as Windows links its dialog fonts to a Japanese face; a character no installed face has
// keeps the face's own empty box.
TEST(TextTest, CharactersTheFaceLacksComeFromALinkedFace) {
  HFONT font = Font(u"MS Shell Dlg", -16);
  const auto realized = kvt::test::RealizeFont(font);
  ASSERT_TRUE(realized.has_value());
  const std::string linked = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  struct Case {
    const char16_t* text;
    // The same characters as text, in UTF-32 for FreeType, while the GDI call takes UTF-16.
    std::u32string glyphs;
    std::string path;
  };
  // The second case expects the box from the dialog font's own file. FreeType loads glyph 0 for a
  // character its face does not map, so FreeTypeInk produces that same box.
  const Case cases[] = {{u"\x65E5\x672C\x8A9E", U"\x65E5\x672C\x8A9E", linked},
                        {u"\xE000", U"\xE000", realized->path}};
  for (const Case& c : cases) {
    DibCanvas canvas(120, 40, 32);
    PatBlt(canvas.dc(), 0, 0, 120, 40, WHITENESS);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    const int length = static_cast<int>(std::char_traits<char16_t>::length(c.text));
    ASSERT_TRUE(TextOutW(canvas.dc(), 5, 30, c.text, length));
    EXPECT_EQ(InkOf(canvas, 120, 40, 0xFFFFFF), FreeTypeInk(c.path, 16, c.glyphs, 5, 30)) << c.path;
    SelectObject(canvas.dc(), old);
  }
  DeleteObject(font);
}

// The ink's bounding box.
RECT BoxOf(const Ink& ink) {
  // The box starts inside out, so the first pixel sets all four sides. Right and bottom are
  // exclusive: a single pixel at x = 5 gives 5 and 6. Empty ink leaves the box inverted, with a
  // negative width.
  RECT box{1000, 1000, -1, -1};
  for (auto [x, y] : ink) box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
  return box;
}

TEST(TextTest, EscapementTurnsTheBaseline) {
  struct Case {
    LONG escapement;
    bool upright;    // the run's ink is taller than wide
    int direction;   // where the run goes from the reference point: 0 right, 1 up, 2 left, 3 down, 4 up right
  };
  // Escapement is in tenths of a degree, counterclockwise, so 900 makes the run climb and 2700
  // makes it descend.
  const Case cases[] = {{0, false, 0}, {900, true, 1}, {1800, false, 2}, {2700, true, 3}, {450, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapement);
    DibCanvas canvas(200, 200, 32);
    PatBlt(canvas.dc(), 0, 0, 200, 200, WHITENESS);
    HFONT font = Font(u"Arial", -16, c.escapement);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutW(canvas.dc(), 100, 100, u"HHHHHH", 6);
    const RECT box = BoxOf(InkOf(canvas, 200, 200, 0xFFFFFF));
    const LONG w = box.right - box.left, h = box.bottom - box.top;
    // At 45 degrees the bounding box is close to square, so comparing its sides says something
    // only for quarter turns.
    if (c.escapement % 900 == 0) {
      EXPECT_EQ(h > w, c.upright);
    }
    // The centre of the ink relative to the reference point (100, 100), where the run starts. A
    // box from 100 to 170 across gives cx = 35. Rows count downwards, so a run going up has a
    // negative cy.
    const LONG cx = (box.left + box.right) / 2 - 100, cy = (box.top + box.bottom) / 2 - 100;
    switch (c.direction) {
      case 0: EXPECT_GT(cx, 20); break;
      case 1: EXPECT_LT(cy, -20); break;
      case 2: EXPECT_LT(cx, -20); break;
      case 3: EXPECT_GT(cy, 20); break;
      default:  // climbs to the upper right
        EXPECT_GT(cx, 10);
        EXPECT_LT(cy, -10);
        break;
    }
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
}

TEST(TextTest, UnderlineStrikeOutAndOpaqueBackground) {
  auto draw = [](BYTE underline, BYTE strike, int mode) {
    auto canvas = std::make_unique<DibCanvas>(80, 30, 32);
    PatBlt(canvas->dc(), 0, 0, 80, 30, WHITENESS);
    HFONT font = Font(u"Arial", -16, 0, FW_NORMAL, 0, underline, strike);
    HGDIOBJ old = SelectObject(canvas->dc(), font);
    SetBkMode(canvas->dc(), mode);
    SetBkColor(canvas->dc(), RGB(0, 255, 0));
    TextOutW(canvas->dc(), 2, 2, u"ii", 2);
    SelectObject(canvas->dc(), old);
    DeleteObject(font);
    return canvas;
  };
  const auto plain = draw(0, 0, TRANSPARENT);
  const auto lined = draw(1, 1, TRANSPARENT);
  const Ink plainInk = InkOf(*plain, 80, 30, 0xFFFFFF), linedInk = InkOf(*lined, 80, 30, 0xFFFFFF);
  EXPECT_GT(linedInk.size(), plainInk.size());
  // The lines cross the gap between the two letters, both below the baseline and through the middle.
  int gapRows = 0;
  // Each pixel of the lined text that the plain text lacks adds one, so this is a count of pixels.
  for (auto [x, y] : linedInk) gapRows += !plainInk.count({x, y}) ? 1 : 0;
  EXPECT_GE(gapRows, 4);
  const auto opaque = draw(0, 0, OPAQUE);
  // The point lies inside the text cell that starts at (2, 2), where no letter has ink. Green
  // reads the same in a COLORREF and in the canvas value, although the two order red and blue
  // differently.
  EXPECT_EQ(opaque->Value(3, 3), 0x00FF00u);
}

}  // namespace

namespace {

TEST(ExtTextOut, OpaqueRectangleClippingAndCallerAdvances) {
  kvt::testgdi::DibCanvas canvas(100, 30, 32);
  PatBlt(canvas.dc(), 0, 0, 100, 30, WHITENESS);
  HFONT font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  const RECT box{10, 5, 30, 25};
  // Four wide letters from x = 12 run past the right edge at 30. ETO_OPAQUE fills the box with the
  // background colour and ETO_CLIPPED cuts the letters off at it. The box's right and bottom are
  // exclusive, so (29, 24) is its last pixel.
  ASSERT_TRUE(ExtTextOutW(canvas.dc(), 12, 5, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWWW", 4, nullptr));
  EXPECT_EQ(canvas.Value(10, 5), 0x00FF00u);   // the rectangle is filled
  EXPECT_EQ(canvas.Value(29, 24), 0x00FF00u);
  for (int y = 0; y < 30; ++y) {
    for (int x = 30; x < 100; ++x) ASSERT_EQ(canvas.Value(x, y), 0xFFFFFFu) << x << "," << y;  // no ink outside it
  }
  // Caller advances space the glyphs: a wide step leaves a gap between two narrow letters.
  PatBlt(canvas.dc(), 0, 0, 100, 30, WHITENESS);
  // The background colour is still green from the first part; in opaque mode it would fill the gap
  // and count as ink.
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The first step puts the second letter at x = 60. The last step only moves the pen after the
  // final letter, so it can be 0.
  const INT steps[2] = {60, 0};
  ASSERT_TRUE(ExtTextOutW(canvas.dc(), 0, 0, 0, nullptr, u"ll", 2, steps));
  int inkColumns = 0;
  for (int x = 0; x < 100; ++x) {
    bool ink = false;
    for (int y = 0; y < 30; ++y) ink = ink || canvas.Value(x, y) != 0xFFFFFFu;
    inkColumns += ink ? 1 : 0;
    if (x > 10 && x < 55) {
      EXPECT_FALSE(ink) << x;
    }
  }
  // A canvas without any ink would pass the gap check as well; this rules that out.
  EXPECT_GT(inkColumns, 0);
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

TEST(ExtTextOut, WidthNarrowsTheFontAndTheAverageWidthFollows) {
  kvt::testgdi::DibCanvas canvas(4, 4, 32);
  // Returns the width of eight letters for a font of the given average width and fills in its
  // metrics. A width of 0 asks for the face's natural proportions.
  auto measure = [&](LONG width, TEXTMETRICW* metrics) {
    HFONT font = CreateFontW(-20, width, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SIZE size{};
    GetTextExtentPoint32W(canvas.dc(), u"abcdefgh", 8, &size);
    GetTextMetricsW(canvas.dc(), metrics);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    return size.cx;
  };
  TEXTMETRICW natural{}, narrow{};
  const LONG wide = measure(0, &natural);
  const LONG thin = measure(natural.tmAveCharWidth / 2, &narrow);
  // Half the average width should give about half the extent; two thirds leaves room for rounding
  // to whole pixels. A natural extent of 80 requires less than 53.
  EXPECT_LT(thin, wide * 2 / 3);
  EXPECT_NEAR(narrow.tmAveCharWidth, natural.tmAveCharWidth / 2, 1);
  EXPECT_EQ(narrow.tmHeight, natural.tmHeight);
}

}  // namespace
