/*
 * Draws a run of characters in a device font by writing stream commands. DrawGDIStrings selects
 * the font and sends its scale first, since the string calls that follow pass codes, positions and
 * spacing but no font. It then picks a string form from the glyph positions, and small helpers
 * choose between 16-bit and float coordinates. A failing command ends the run with FALSE, though
 * earlier commands may already be in the stream.
 */
#include "winnt4.0/render/text/device_strings.h"

#include <algorithm>
#include <vector>

#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

constexpr BYTE kSpacingFixed = 1;
constexpr BYTE kSpacingSingle = 2;
constexpr DWORD kMaxStringChars = 0x7FFF;  // the byte count of a 'D','C' string is 16 bits

bool Fits16(LONGLONG v) { return v >= -32768 && v <= 32767; }
bool Fits16(const POINTL& p) { return Fits16(p.x) && Fits16(p.y); }

// The font's em-size matrix: the notional-to-device transform times the units per em, second row negated.
BOOL SetFontScale(stream::KvtStream* s, FONTOBJ* font) {
  FD_XFORM m{};
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || !FONTOBJ_bGetXform(font, &m)) return FALSE;
  const FLOATL u = ifi->fwdUnitsPerEm;
  const FLOATL matrix[6] = {m.eXX * u, m.eXY * u, -m.eYX * u, -m.eYY * u, 0, 0};
  if (stream::CheckFloatParam(matrix, 6)) {
    LONG integral[6];
    stream::ConvertFloatParam(integral, matrix, 6);
    return stream::kvt_setfontscale(s, integral);
  }
  return stream::kvt_setfontscaleF(s, matrix);
}

BOOL Single(stream::KvtStream* s, const POINTL& at, const WORD* code) {
  if (Fits16(at)) return stream::kvt_drawstringA(s, at.x, at.y, kSpacingSingle, 0, code, 1);
  return stream::kvt_drawstringAF(s, static_cast<FLOATL>(at.x), static_cast<FLOATL>(at.y), kSpacingSingle, 0, code, 1);
}

// The 16-bit form passes the pitch as an unsigned WORD, so a negative pitch, as in a run going
// left, needs the float form even when the start fits.
BOOL EvenlySpaced(stream::KvtStream* s, const POINTL& at, LONGLONG pitch, const WORD* codes, DWORD n) {
  if (Fits16(at) && pitch >= 0 && pitch <= 0xFFFF)
    return stream::kvt_drawstringA(s, at.x, at.y, kSpacingFixed, static_cast<WORD>(pitch), codes, n);
  return stream::kvt_drawstringAF(s, static_cast<FLOATL>(at.x), static_cast<FLOATL>(at.y), kSpacingFixed,
                                  static_cast<FLOATL>(pitch), codes, n);
}

}  // namespace

WCHAR DeviceFontChar(BYTE charSet, WCHAR c) {
  if (charSet != kCharSetShiftJis) return c;
  return c == 0x00A5 ? 0x005C : c == 0x00A0 ? 0x0020 : c;
}

BOOL DrawGDIStrings(const TextCall& call, FONTOBJ* font, const STROBJ* text, WORD fontId, BYTE charSet,
                    const GLYPHPOS* positions, ULONG count, const WCHAR* chars) {
  if (count == 0) return TRUE;
  stream::KvtStream* s = &call.pdev->stream;
  std::vector<WORD> codes(count);
  // Each character is read here, so chars must not be null, unlike in DrawGDITT.
  for (ULONG i = 0; i < count; ++i) codes[i] = DeviceFontChar(charSet, chars[i]);
  if (!stream::kvt_setfont(s, fontId) || !SetFontScale(s, font)) return FALSE;
  if (count == 1) return Single(s, positions[0].ptl, codes.data());
  std::vector<POINTL> points(count);
  for (ULONG i = 0; i < count; ++i) points[i] = positions[i].ptl;
  const bool sameY = std::all_of(points.begin(), points.end(), [&](const POINTL& p) { return p.y == points[0].y; });
  // The engine's flag is enough by itself; the y values decide only when it is not set.
  const bool horizontal = (text->flAccel & SO_HORIZONTAL) || sameY;
  if (!horizontal) {
    for (ULONG i = 0; i < count; ++i)
      if (!Single(s, points[i], &codes[i])) return FALSE;
    return TRUE;
  }
  // At least two points exist here, because a count of 1 has returned above. The difference is
  // taken in 64 bits so that coordinates far apart cannot overflow it.
  const LONGLONG pitch = static_cast<LONGLONG>(points[1].x) - points[0].x;
  bool even = true;
  // x positions 100, 160, 220 are even with pitch 60, while 100, 160, 221 are not. Two glyphs
  // always count as even.
  for (ULONG i = 2; i < count && even; ++i) even = static_cast<LONGLONG>(points[i].x) - points[i - 1].x == pitch;
  if (even) {
    // Each part starts at the point of its own first glyph: 40000 characters go out as 32767 and
    // then 7233.
    for (ULONG first = 0; first < count; first += kMaxStringChars) {
      const DWORD n = std::min<DWORD>(kMaxStringChars, count - first);
      if (!EvenlySpaced(s, points[first], pitch, codes.data() + first, n)) return FALSE;
    }
    return TRUE;
  }
  return stream::CheckPitchParam(points.data(), count, 1) && Fits16(points[0])
             ? stream::kvt_drawstringB(s, points.data(), 1, codes.data(), count)
             : stream::kvt_drawstringBF(s, points.data(), 1, codes.data(), count);
}

}  // namespace kvt::render
