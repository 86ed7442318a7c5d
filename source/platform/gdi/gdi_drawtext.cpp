// DrawTextW: text laid out in a rectangle, on lines or one line, with '&' prefixes and ellipses.
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/draw_record.h"

namespace kvt::gdi {
namespace {

// A line of text and, per character, whether its prefix underline is drawn.
struct Line {
  // Both members have the same length, one flag per character. Each step that adds or removes
  // characters must do so in both, since drawing indexes the flags by text position.
  std::u32string text;
  std::vector<bool> underlined;
};

// Splits the text into lines (one when single-line) and takes the '&' prefixes out.
std::vector<Line> Parse(const std::u32string& text, UINT format) {
  // Starts with one line, so even empty text yields a line and takes up a line's height.
  std::vector<Line> lines(1);
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  bool underlineNext = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Dropping the carriage return makes "\r\n" a single break.
    if (c == U'\r') continue;
    if (c == U'\n') {
      // On a single line the break vanishes without leaving a space: "a\nb" becomes "ab".
      if ((format & DT_SINGLELINE) == 0) lines.emplace_back();
      continue;
    }
    if (prefixes && c == U'&') {
      if (i + 1 < text.size() && text[i + 1] == U'&') {
        // Steps onto the second '&' and falls through, so "&&" draws one literal '&'.
        ++i;
      } else {
        // The prefix itself is not kept; the next character gets the underline, so "&File" becomes
        // "File" with F marked. A '&' at the very end just disappears.
        underlineNext = true;
        continue;
      }
    }
    lines.back().text += text[i];
    lines.back().underlined.push_back(underlineNext && text[i] != U'&' ? true : false);
    underlineNext = false;
  }
  return lines;
}

// Breaks lines at spaces so that each fits the width; a word longer than the width keeps its line.
std::vector<Line> Wrap(const RealizedFont& font, const std::vector<Line>& lines, LONG width) {
  std::vector<Line> out;
  for (const Line& line : lines) {
    Line current;
    size_t i = 0;
    while (i < line.text.size()) {
      size_t end = i;
      while (end < line.text.size() && line.text[end] != U' ') ++end;
      // Tries the line with the next word added and keeps it only if it fits. If each character is
      // 10 wide and the width 50, "aa bb cc" breaks into "aa bb" and "cc".
      Line candidate = current;
      if (!candidate.text.empty()) {
        candidate.text += U' ';
        candidate.underlined.push_back(false);
      }
      candidate.text += line.text.substr(i, end - i);
      candidate.underlined.insert(candidate.underlined.end(), line.underlined.begin() + static_cast<ptrdiff_t>(i),
                                  line.underlined.begin() + static_cast<ptrdiff_t>(end));
      // The first word is taken without regard to its width; otherwise an overlong word would push
      // out an empty line before it.
      if (!current.text.empty() && RunWidth(font, candidate.text) > width) {
        out.push_back(current);
        current = Line{line.text.substr(i, end - i),
                       std::vector<bool>(line.underlined.begin() + static_cast<ptrdiff_t>(i),
                                         line.underlined.begin() + static_cast<ptrdiff_t>(end))};
      } else {
        current = std::move(candidate);
      }
      i = end;
      while (i < line.text.size() && line.text[i] == U' ') ++i;
    }
    // Runs for an empty line as well, which keeps blank lines in the output.
    out.push_back(std::move(current));
  }
  return out;
}

// Tabs take the room up to the next stop, every eight average character widths from the line's start.
void ExpandTabs(const RealizedFont& font, Line& line) {
  // At least 1, because the stop is a divisor below.
  const LONG stop = std::max<LONG>(1, 8 * font.metrics.tmAveCharWidth);
  const bool spaceHasWidth = RunWidth(font, U" ") > 0;
  Line out;
  for (size_t i = 0; i < line.text.size(); ++i) {
    if (line.text[i] != U'\t') {
      out.text += line.text[i];
      out.underlined.push_back(line.underlined[i]);
      continue;
    }
    // The next stop strictly beyond the text: with an average width of 7 the stop is 56, so text
    // 60 wide goes on to 112, and so does text exactly 56 wide.
    const LONG next = (RunWidth(font, out.text) / stop + 1) * stop;
    // Adds at least one space per tab. In a font whose space has no width the loop would never
    // reach the stop, so there it ends after one.
    do {
      out.text += U' ';
      out.underlined.push_back(false);
    } while (spaceHasWidth && RunWidth(font, out.text) < next);
  }
  line = std::move(out);
}

// Shortens a line that does not fit and ends it with "...".
void Ellipsize(const RealizedFont& font, Line& line, LONG width) {
  if (RunWidth(font, line.text) <= width) return;
  const std::u32string dots = U"...";
  // Takes characters off the end until the rest fits along with the dots. In a very narrow
  // rectangle the text runs out and the dots stand alone, even if they are too wide.
  while (!line.text.empty() && RunWidth(font, line.text + dots) > width) {
    line.text.pop_back();
    line.underlined.pop_back();
  }
  line.text += dots;
  line.underlined.insert(line.underlined.end(), dots.size(), false);
}

}  // namespace
}  // namespace kvt::gdi

using namespace kvt::gdi;

extern "C" {

// Parses the text into lines, expands tabs, wraps and shortens, in that order, because each step
// measures what the one before produced. The result is then either measured into the rectangle or
// drawn line by line.
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  Guard guard(Lock());
  Canvas canvas(dc);
  const Dc* context = Find<Dc>(dc);
  // Measuring needs only the DC's font: a printer DC, which has no pixels of its own, measures too.
  const bool measureOnly = (format & DT_CALCRECT) != 0;
  if (context == nullptr || (!measureOnly && !canvas.ok()) || rect == nullptr || text == nullptr) return 0;
  const RealizedFont* font = SelectedFont(context->state);
  if (font == nullptr) return 0;
  size_t length = 0;
  // A negative count means the text ends at its first zero character.
  if (count < 0) {
    while (text[length] != 0) ++length;
  } else {
    length = static_cast<size_t>(count);
  }
  const LONG width = rect->right - rect->left;
  std::vector<Line> lines = Parse(CodePoints(text, length), format);
  if ((format & DT_EXPANDTABS) != 0) {
    for (Line& line : lines) ExpandTabs(*font, line);
  }
  const bool single = (format & DT_SINGLELINE) != 0;
  if (!single && (format & DT_WORDBREAK) != 0) lines = Wrap(*font, lines, width);
  if ((format & DT_END_ELLIPSIS) != 0) {
    for (Line& line : lines) Ellipsize(*font, line, width);
  }
  const LONG lineHeight = font->metrics.tmHeight;
  const LONG textHeight = lineHeight * static_cast<LONG>(lines.size());
  LONG top = rect->top;
  if (single && (format & DT_VCENTER) != 0) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  if (single && (format & DT_BOTTOM) != 0) top = rect->bottom - lineHeight;
  // Only right and bottom change, and nothing is drawn. The incoming width has already served for
  // wrapping and shortening, so it matters even when measuring.
  if ((format & DT_CALCRECT) != 0) {
    LONG widest = 0;
    for (const Line& line : lines) widest = std::max(widest, RunWidth(*font, line.text));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  // Where a line of this width starts.
  auto lineX = [&](LONG lineWidth) {
    if ((format & DT_RIGHT) != 0) return rect->right - lineWidth;
    return (format & DT_CENTER) != 0 ? rect->left + (width - lineWidth) / 2 : rect->left;
  };
  // Records the caller's text with its prefixes still in, at the logical position of the first
  // line.
  NoteDrawnText(dc, POINT{lineX(lines.empty() ? 0 : RunWidth(*font, lines.front().text)), top}, text, length);
  // The text run and the underline bars are clipped in surface coordinates, so the rectangle is
  // converted once here.
  const RECT limit = canvas.ToSurface(*rect);
  const RECT* clip = (format & DT_NOCLIP) != 0 ? nullptr : &limit;
  const bool opaque = canvas.state().bkMode == OPAQUE;
  const DWORD ink = canvas.Value(canvas.state().textColor);
  LONG y = top;
  for (const Line& line : lines) {
    const LONG lineWidth = RunWidth(*font, line.text);
    LONG x = lineX(lineWidth);
    const POINT at = canvas.ToSurface(x, y);
    DrawRun(canvas, *font, at, TA_LEFT | TA_TOP, line.text, nullptr, opaque, clip);
    if ((format & DT_HIDEPREFIX) == 0) {
      for (size_t i = 0; i < line.text.size(); ++i) {
        if (!line.underlined[i]) continue;
        // Measured from the text before the character, so the bar starts where the glyph does: the
        // first character's begins at at.x.
        const LONG start = at.x + RunWidth(*font, line.text.substr(0, i));
        const LONG end = start + RunWidth(*font, line.text.substr(i, 1));
        const LONG underline = at.y + font->metrics.tmAscent + 1;
        RECT bar{start, underline, end, underline + 1};
        if (clip != nullptr) {
          // ForEach is not told about the text rectangle, so the bar is cut to it here, as DrawRun
          // does for the text through its clip argument.
          bar = {std::max(bar.left, clip->left), std::max(bar.top, clip->top), std::min(bar.right, clip->right),
                 std::min(bar.bottom, clip->bottom)};
        }
        canvas.ForEach(bar, [ink](LONG, LONG, DWORD& d) { d = ink; });
      }
    }
    y += lineHeight;
  }
  // Measured from the rectangle's top, not from the first line: a 16-high line centred at 12
  // returns 28.
  return y - rect->top;
}

}  // extern "C"
