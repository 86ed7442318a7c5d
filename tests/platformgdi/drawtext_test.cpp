/*
 * Checks DrawTextW through the rectangles it measures and the canvas pixels that stop being white.
 * The fixture selects a font into a 200 x 80 canvas and keeps its metrics, so expected positions
 * follow from the font instead of being fixed. Width gives the extent of a string, and Ink the
 * bounds of everything drawn. Ink looks at the whole canvas, so it is painted white again between
 * drawings that are measured separately.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

namespace {

using kvt::testgdi::DibCanvas;

struct DrawText : ::testing::Test {
  DibCanvas canvas{200, 80, 32};
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
  // Members are initialised in declaration order, so the canvas and font must stay above this
  // line. The metrics read in the constructor body are then those of this font.
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  TEXTMETRICW metrics{};
  DrawText() {
    PatBlt(canvas.dc(), 0, 0, 200, 80, WHITENESS);
    GetTextMetricsW(canvas.dc(), &metrics);
    SetBkMode(canvas.dc(), TRANSPARENT);
  }
  ~DrawText() override {
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
  LONG Width(const char16_t* text) {
    SIZE size{};
    GetTextExtentPoint32W(canvas.dc(), text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    return size.cx;
  }
  // Columns [left, right) and rows [top, bottom) that hold ink.
  RECT Ink() {
    // The box starts inside out, so the first inked pixel sets all four sides; without ink, right
    // stays -1.
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (canvas.Value(x, y) == 0xFFFFFF) continue;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
};

TEST_F(DrawText, CalcRectMeasuresLinesAndWrapsAtWords) {
  struct Case {
    const char16_t* text;
    UINT format;
    LONG width;
    int lines;
  };
  const Case cases[] = {
      {u"One line", DT_SINGLELINE, 200, 1},
      {u"first\nsecond\r\nthird", 0, 200, 3},
      {u"first\nsecond", DT_SINGLELINE, 200, 1},
      {u"alpha beta gamma delta", DT_WORDBREAK, 60, 0},  // lines counted below
  };
  for (const Case& c : cases) {
    RECT r{10, 10, 10 + c.width, 10};
    const int height = DrawTextW(canvas.dc(), c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, r.bottom - r.top);
    if (c.lines > 0) {
      EXPECT_EQ(height, c.lines * metrics.tmHeight) << static_cast<int>(c.format);
    } else {
      // How many lines the words need at this width depends on the font, so only bounds are
      // checked.
      EXPECT_GE(height, 2 * metrics.tmHeight);
      EXPECT_LE(r.right - r.left, 60);
    }
  }
  EXPECT_EQ(Ink().right, -1);  // measuring draws nothing
  RECT prefixed{0, 0, 0, 0};
  // The ampersand marks the next letter and takes no width itself.
  DrawTextW(canvas.dc(), u"&Save", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefixed.right, Width(u"Save"));
}

TEST_F(DrawText, AlignmentPlacesTheLine) {
  RECT r{0, 0, 200, 80};
  DrawTextW(canvas.dc(), u"mid", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const RECT ink = Ink();
  // Ink does not fill the text cell evenly, so the centre may be off by 3 pixels across and half a
  // line down.
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 40, metrics.tmHeight / 2);
  PatBlt(canvas.dc(), 0, 0, 200, 80, WHITENESS);
  DrawTextW(canvas.dc(), u"end", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  EXPECT_GE(Ink().right, 195);
  // None of the letters in "end" goes below the baseline, so the ink stops about tmDescent above
  // the bottom edge.
  EXPECT_GE(Ink().bottom, 80 - metrics.tmDescent - 1);
}

TEST_F(DrawText, ExpandedTabsReachTheNextStopOfEightAverageWidths) {
  const LONG stop = 8 * metrics.tmAveCharWidth;
  RECT r{0, 0, 0, 0};
  // "ab" ends before the first stop, so the tab puts "c" at the stop, give or take the width of a
  // space.
  DrawTextW(canvas.dc(), u"ab\tc", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_GE(r.right, stop + Width(u"c"));
  EXPECT_LE(r.right, stop + Width(u" ") + Width(u"c"));
  RECT far{0, 0, 0, 0};
  DrawTextW(canvas.dc(), u"ab\t\tc", -1, &far, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_GE(far.right, 2 * stop + Width(u"c")) << "each tab moves to the stop after the text before it";
  // Only the "c" lies right of the first stop.
  RECT line{0, 0, 200, 20};
  DrawTextW(canvas.dc(), u"\tc", -1, &line, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_GE(Ink().left, stop);
}

TEST_F(DrawText, PrefixUnderlinesOneLetterAndEllipsisFitsTheWidth) {
  RECT r{0, 0, 200, 40};
  DrawTextW(canvas.dc(), u"&x", -1, &r, DT_SINGLELINE);
  // The text starts at row 0, which puts the baseline at tmAscent; the underline is expected one
  // row lower, across the whole letter.
  const LONG underline = metrics.tmAscent + 1;
  for (LONG x = 0; x < Width(u"x"); ++x) EXPECT_NE(canvas.Value(x, underline), 0xFFFFFFu) << x;
  PatBlt(canvas.dc(), 0, 0, 200, 80, WHITENESS);
  DrawTextW(canvas.dc(), u"&x", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(Ink().right, Width(u"&") );  // the ampersand is drawn
  PatBlt(canvas.dc(), 0, 0, 200, 80, WHITENESS);
  RECT narrow{0, 0, 40, 20};
  DrawTextW(canvas.dc(), u"A long title that cannot fit", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(Ink().right, 40);
  // The lower bound makes an empty or very short result fail too.
  EXPECT_GT(Ink().right, 30);
  // Clipped to the rectangle without the ellipsis; not clipped with DT_NOCLIP.
  PatBlt(canvas.dc(), 0, 0, 200, 80, WHITENESS);
  DrawTextW(canvas.dc(), u"A long title that cannot fit", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().right, 100);
}

}  // namespace
