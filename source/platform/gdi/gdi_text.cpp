/*
 * Draws and measures text in a DC's selected font. Drawing calls are recorded, any opaque
 * rectangle is filled, and DrawRun then lays background, glyphs and rules along a baseline that
 * may be turned. Measuring and drawing share one width calculation, so extents agree with drawn
 * runs that use the font's own advances. The exported functions hold the lock for as long as they
 * use the realized font.
 */
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/gdi/draw_record.h"

#include <cmath>

namespace kvt::gdi {
namespace {

// Kept fractional so that a turned run is rounded only when pixels are chosen.
struct Vec {
  double x;
  double y;
};

// Fills a convex quadrilateral (surface coordinates), pixel centres inside.
void FillQuad(Canvas& canvas, const Vec (&corners)[4], DWORD value, const RECT* limit) {
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vec& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  // Rounding outward keeps each pixel whose centre could lie inside; the edge test below rejects
  // the surplus.
  RECT box{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)), static_cast<LONG>(std::ceil(right)),
           static_cast<LONG>(std::ceil(bottom))};
  if (limit != nullptr) {
    box = {std::max(box.left, limit->left), std::max(box.top, limit->top), std::min(box.right, limit->right),
           std::min(box.bottom, limit->bottom)};
  }
  canvas.ForEach(box, [&](LONG x, LONG y, DWORD& d) {
    const double px = x + 0.5, py = y + 0.5;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec& a = corners[i];
      const Vec& b = corners[(i + 1) % 4];
      const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
      const int s = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
      // A centre is inside when it lies on the same side of all four edges, so the corners may run
      // in either direction. Cross products within 1e-9 count as on the edge and decide nothing.
      if (s != 0 && sign != 0 && s != sign) return;
      if (s != 0) sign = s;
    }
    d = value;
  });
}

// A band along the baseline: from `from` to `to` pixels below it (negative: above), `width` long.
void Band(Canvas& canvas, Vec origin, Vec along, Vec down, double width, double from, double to, DWORD value,
          const RECT* limit) {
  // For an unturned run with its baseline at y = 100, from -12 to 3 covers y 88 to 103.
  const Vec a{origin.x + down.x * from, origin.y + down.y * from};
  const Vec b{origin.x + down.x * to, origin.y + down.y * to};
  const Vec corners[4] = {a, {a.x + along.x * width, a.y + along.y * width}, {b.x + along.x * width, b.y + along.y * width}, b};
  FillQuad(canvas, corners, value, limit);
}

}  // namespace

LONG RunWidth(const RealizedFont& font, const std::u32string& text, const INT* dx) {
  LONG width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (dx != nullptr) {
      // Caller advances replace the font's, and dx must then hold an entry for each code point.
      // Otherwise a character without a glyph adds no width.
      width += dx[i];
    } else if (const GlyphImage* g = GlyphOf(font, text[i]); g != nullptr) {
      width += g->advance;
    }
  }
  return width;
}

LONG DrawRun(Canvas& canvas, const RealizedFont& font, POINT reference, UINT align, const std::u32string& text,
             const INT* dx, bool opaque, const RECT* limit) {
  const TEXTMETRICW& m = font.metrics;
  const LONG width = RunWidth(font, text, dx);
  // Surface y grows downward, so the sine is negated to turn text anticlockwise. At 90 degrees the
  // run goes up, along = (0, -1), and its downward side points right, down = (1, 0).
  const Vec along{std::cos(font.angle), -std::sin(font.angle)};
  const Vec down{-along.y, along.x};
  double shiftAlong = 0, shiftDown = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and first; otherwise centred
  // text would be placed as right-aligned. TA_BASELINE contains TA_BOTTOM in the same way.
  if ((align & TA_CENTER) == TA_CENTER) {
    shiftAlong = -width / 2.0;
  } else if ((align & TA_RIGHT) != 0) {
    shiftAlong = -width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    shiftDown = 0;
  } else if ((align & TA_BOTTOM) != 0) {
    shiftDown = -m.tmDescent;
  } else {
    // The origin is on the baseline, so top alignment moves it down by the ascent: reference y 100
    // with an ascent of 12 gives 112. Bottom alignment with a descent of 3 gives 97.
    shiftDown = m.tmAscent;
  }
  const Vec origin{reference.x + along.x * shiftAlong + down.x * shiftDown,
                   reference.y + along.y * shiftAlong + down.y * shiftDown};
  if (opaque) {
    // The background goes down before the glyphs, over the full advance width from ascent to
    // descent.
    Band(canvas, origin, along, down, width, -m.tmAscent, m.tmDescent, canvas.Value(canvas.state().bkColor), limit);
  }
  const DWORD ink = canvas.Value(canvas.state().textColor);
  double pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const GlyphImage* g = GlyphOf(font, text[i]);
    if (g == nullptr) continue;
    // Each glyph is rounded from the exact pen position, so rounding errors do not build up along
    // a turned run. The bitmap's top is measured upward from the baseline and is therefore
    // subtracted.
    const LONG gx = static_cast<LONG>(std::lround(origin.x + along.x * pen)) + g->left;
    const LONG gy = static_cast<LONG>(std::lround(origin.y + along.y * pen)) - g->top;
    for (LONG y = 0; y < g->rows; ++y) {
      for (LONG x = 0; x < g->width; ++x) {
        // Any nonzero ink value paints the full text colour; there is no blending.
        if (g->ink[static_cast<size_t>(y) * g->width + x] == 0) continue;
        const LONG px = gx + x, py = gy + y;
        if (limit != nullptr && (px < limit->left || px >= limit->right || py < limit->top || py >= limit->bottom)) continue;
        canvas.Put(px, py, ink);
      }
    }
    pen += dx != nullptr ? dx[i] : g->advance;
  }
  if (m.tmUnderlined != 0) {
    Band(canvas, origin, along, down, width, font.underlineOffset, font.underlineOffset + font.underlineThickness, ink, limit);
  }
  if (m.tmStruckOut != 0) {
    // The strike offset is measured upward, hence the minus sign, and the bar borrows the
    // underline's thickness.
    Band(canvas, origin, along, down, width, -font.strikeOffset, -font.strikeOffset + font.underlineThickness, ink, limit);
  }
  return width;
}

const RealizedFont* SelectedFont(const DcState& state) { return Realize(state.font); }

}  // namespace kvt::gdi

using namespace kvt::gdi;

extern "C" {

BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  if (IsPrinterDc(dc)) return PrinterTextOut(dc, x, y, text, count);
  Guard guard(Lock());
  Canvas canvas(dc);
  // Null text is accepted with a zero count, which lets a caller use ETO_OPAQUE just to fill a
  // rectangle.
  if (!canvas.ok() || (text == nullptr && count != 0)) return FALSE;
  const RealizedFont* font = SelectedFont(canvas.state());
  if (font == nullptr) return FALSE;
  NoteDrawnText(dc, (canvas.state().textAlign & TA_UPDATECP) != 0 ? canvas.state().position : POINT{x, y}, text, count);
  RECT limit{};
  // The rectangle has no effect unless one of the two flags asks for it.
  const bool useRect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
  if (useRect) {
    limit = canvas.ToSurface(*rect);
    if ((options & ETO_OPAQUE) != 0) {
      const DWORD bk = canvas.Value(canvas.state().bkColor);
      canvas.ForEach(limit, [bk](LONG, LONG, DWORD& d) { d = bk; });
    }
  }
  DcState& state = canvas.state();
  // With TA_UPDATECP the DC's current position replaces x and y.
  const bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
  const POINT logical = updateCp ? state.position : POINT{x, y};
  const POINT reference = canvas.ToSurface(logical.x, logical.y);
  // A surrogate pair becomes one code point, so three units holding one pair give a run of two and
  // the caller's advances are dropped.
  const std::u32string run = CodePoints(text, count);
  // Caller advances are per UTF-16 unit; runs with surrogate pairs draw with the font's own.
  const INT* advances = run.size() == count ? dx : nullptr;
  // ETO_OPAQUE turns off the run's own background band, even in OPAQUE mode. TA_UPDATECP is
  // removed because the reference point already accounts for it.
  const LONG width = DrawRun(canvas, *font, reference, state.textAlign & ~TA_UPDATECP, run, advances,
                             state.bkMode == OPAQUE && (options & ETO_OPAQUE) == 0,
                             (options & ETO_CLIPPED) != 0 && useRect ? &limit : nullptr);
  // Only x advances, by the run's width, so the next call continues where this one ended.
  if (updateCp) state.position.x += width;
  return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  // A negative count must be caught before the cast, which would turn it into a huge length.
  if (count < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr || size == nullptr || count < 0 || (text == nullptr && count != 0)) return FALSE;
  const RealizedFont* font = SelectedFont(context->state);
  if (font == nullptr) return FALSE;
  // Empty text measures 0 wide but still has the font's full height.
  size->cx = RunWidth(*font, CodePoints(text, static_cast<size_t>(count)));
  size->cy = font->metrics.tmHeight;
  return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr || metrics == nullptr) return FALSE;
  const RealizedFont* font = SelectedFont(context->state);
  if (font == nullptr) return FALSE;
  *metrics = font->metrics;
  return TRUE;
}

int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR face) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  const Font* font = context != nullptr ? Find<Font>(context->state.font) : nullptr;
  if (font == nullptr) return 0;
  // The search stops at LF_FACESIZE, so a name that fills the array without a terminator is not
  // read past its end.
  int length = 0;
  while (length < LF_FACESIZE && font->logFont.lfFaceName[length] != 0) ++length;
  // A null buffer asks for the size needed, terminator included: 6 for "Arial".
  if (face == nullptr) return length + 1;
  if (count <= 0) return 0;
  // One place is kept for the terminator: a count of 4 copies "Ari" and returns 3, which leaves
  // the terminator out.
  const int copied = std::min(length, count - 1);
  for (int i = 0; i < copied; ++i) face[i] = font->logFont.lfFaceName[i];
  face[copied] = 0;
  return copied;
}

}  // extern "C"
