/*
 * Answers the engine's questions about a PDEV's device fonts from the NTFMs built for its model,
 * and fills in the font that the settings name as default. The engine queries go through Offered,
 * which turns a 1-based face number into an NTFM; sizes then come from running font units through
 * the font's transform. The glyph sets are shared by the whole process and created once under one
 * lock, so pointers to them stay valid across calls. Metrics and kerning pairs are returned as
 * pointers into the PDEV's font table and last only as long as it does.
 */
#include "winnt4.0/render/devfont/font_queries.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/util/resource_service.h"
#include "platform/engine/engine_module.h"
#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_context.h"
#include "winnt4.0/render/text/text_forms.h"

namespace kvt::render {
namespace {

// Widths are scaled by transforming a vector of this length and dividing by it afterwards, which
// keeps 12 more bits of precision than transforming a single unit.
constexpr LONG kScaleUnit = 4096;
constexpr ULONG kDeviceMetricsSize = sizeof(FD_DEVICEMETRICS);

// The process-wide glyph set of the system code page: one handle per byte, runs by Unicode order.
struct GlyphSetStore {
  // The runs inside block point into handles, so handles must not grow or move once the runs are
  // filled in.
  std::vector<BYTE> block;
  std::vector<HGLYPH> handles;
};
// Held while either glyph set is created or looked up.
std::mutex g_glyphSetLock;
GlyphSetStore* g_glyphSet = nullptr;

// Bytes 0x80 to 0x9F take their character from the table and the others stand for themselves.
// Sorting by character puts the handles out of byte order, so each run needs its own handle list:
// 0x0152 and 0x0153 form one run, but their handles are 0x8C and 0x9C.
GlyphSetStore* ComputeGlyphSet() {
  static constexpr WCHAR kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::vector<std::pair<WCHAR, HGLYPH>> chars;
  for (int b = 0; b < 256; ++b) chars.emplace_back(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : static_cast<WCHAR>(b), b);
  std::sort(chars.begin(), chars.end());
  std::vector<std::pair<WCHAR, USHORT>> runs;
  for (size_t i = 0; i < chars.size(); ++i) {
    // A character one above its predecessor extends the current run; a gap starts a new one.
    if (i > 0 && chars[i].first == chars[i - 1].first + 1) ++runs.back().second;
    else runs.emplace_back(chars[i].first, 1);
  }
  auto* store = new GlyphSetStore;
  store->block.resize(offsetof(FD_GLYPHSET, awcrun) + runs.size() * sizeof(WCRUN));
  for (const auto& c : chars) store->handles.push_back(c.second);
  auto* set = reinterpret_cast<FD_GLYPHSET*>(store->block.data());
  set->cjThis = static_cast<ULONG>(store->block.size());
  set->cGlyphsSupported = static_cast<ULONG>(chars.size());
  set->cRuns = static_cast<ULONG>(runs.size());
  // Handles were stored in sorted order, so each run's handles begin where those of the run before
  // it end.
  HGLYPH* next = store->handles.data();
  for (size_t i = 0; i < runs.size(); ++i) {
    set->awcrun[i] = {runs[i].first, runs[i].second, next};
    next += runs[i].second;
  }
  return store;
}

// The Shift-JIS glyph set from the resource module, kept for the life of the driver once read.
constexpr int kGlyphSetType = 260;
constexpr int kGlyphSetId = 6;
constexpr ULONG kGlyphSetBufferBytes = 63928;
GlyphSetStore* g_shiftJisGlyphSet = nullptr;

DWORD Le32(const BYTE* p) { return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<DWORD>(p[3]) << 24; }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// The resource's record as the engine's glyph set; null when it is larger than the driver's buffer or its
// counts point outside it.
GlyphSetStore* ReadShiftJisGlyphSet() {
  ULONG size = 0;
  const auto* bytes =
      static_cast<const BYTE*>(EngFindResource(resource_get_hInstance(), kGlyphSetId, kGlyphSetType, &size));
  if (bytes == nullptr || size < 16 || size > kGlyphSetBufferBytes) return nullptr;
  // The record has a 16-byte header with the run count at offset 12, then 8 bytes per run, then 4
  // bytes per handle. The sums are 64-bit, so a huge count cannot wrap past the size checks. Two
  // runs of 3 and 5 glyphs put the handles at 32 and need 64 bytes.
  const ULONGLONG runs = Le32(bytes + 12);
  const ULONGLONG handlesAt = 16 + 8 * runs;
  if (handlesAt > size) return nullptr;
  ULONGLONG glyphs = 0;
  for (ULONGLONG i = 0; i < runs; ++i) glyphs += Le16(bytes + 16 + 8 * i + 2);
  if (handlesAt + 4 * glyphs > size) return nullptr;
  auto* store = new GlyphSetStore;
  // The block is built anew because the engine's run holds a native pointer to its handles, which
  // must point into this process's memory.
  store->block.resize(offsetof(FD_GLYPHSET, awcrun) + static_cast<size_t>(runs) * sizeof(WCRUN));
  store->handles.resize(static_cast<size_t>(glyphs));
  for (size_t g = 0; g < store->handles.size(); ++g) store->handles[g] = Le32(bytes + handlesAt + 4 * g);
  auto* set = reinterpret_cast<FD_GLYPHSET*>(store->block.data());
  set->cjThis = static_cast<ULONG>(store->block.size());
  set->flAccel = Le32(bytes + 4);
  set->cGlyphsSupported = static_cast<ULONG>(glyphs);
  set->cRuns = static_cast<ULONG>(runs);
  HGLYPH* next = store->handles.data();
  for (ULONGLONG i = 0; i < runs; ++i) {
    const BYTE* run = bytes + 16 + 8 * i;
    set->awcrun[i] = {Le16(run), Le16(run + 2), next};
    next += Le16(run + 2);
  }
  return store;
}

DeviceFontTable* Fonts(Pdev* pdev) { return FontsOf(pdev).deviceFonts.get(); }

// Yields null for an invalid PDEV, a PDEV without device fonts, face 0 or a face above the offered
// count. Fonts that are in the table but not offered cannot be reached this way.
Ntfm* Offered(Pdev* pdev, ULONG face) {
  if (!bValidatePDEV(pdev)) return nullptr;
  DeviceFontTable* t = Fonts(pdev);
  if (t == nullptr || face < 1 || face > t->offered) return nullptr;
  return t->ntfm[face - 1].get();
}

// The row vector (x, y) through the font's transform, in 28.4 device units.
POINTE Transform(const FD_XFORM& m, double x, double y) {
  return {static_cast<FLOATL>((x * m.eXX + y * m.eYX) * 16), static_cast<FLOATL>((x * m.eXY + y * m.eYY) * 16)};
}
// The components are rounded to whole sixteenths of a pixel before the length is taken, and the
// result has no sign.
LONGLONG Length(POINTE v) { return iHipot(std::llround(v.x), std::llround(v.y)); }
// Rounds a 28.4 value to a whole pixel, with halves going up: 23 becomes 16 and 24 becomes 32.
LONG RoundFix(LONGLONG v) { return static_cast<LONG>((v + 8) & ~LONGLONG{15}); }

LONG WidthOf(Ntfm* f, HGLYPH glyph) { return DeviceCharWidth(*f, static_cast<WORD>(glyph)); }

LONG FillMaxExtents(Ntfm* f, const FD_XFORM& m, FD_DEVICEMETRICS* d, LONG yResolution) {
  const IFIMETRICS* ifi = f->Ifi();
  const double em = ifi->fwdUnitsPerEm;
  std::memset(d, 0, sizeof *d);
  const POINTE base = Transform(m, em, 0), side = Transform(m, 0, -em);
  // The floor of 1 prevents a division by zero when the transform collapses the vector.
  const double baseLength = std::max<double>(1, static_cast<double>(Length(base)));
  const double sideLength = std::max<double>(1, static_cast<double>(Length(side)));
  d->pteBase = {static_cast<FLOATL>(base.x / baseLength), static_cast<FLOATL>(base.y / baseLength)};
  d->pteSide = {static_cast<FLOATL>(side.x / sideLength), static_cast<FLOATL>(side.y / sideLength)};
  // The em height in whole pixels, from which the point size follows: 100 pixels at 600 dpi are 12
  // points.
  const LONG e = static_cast<LONG>(std::llabs(Length(side) >> 4));
  d->lD = e;
  const LONG points = static_cast<LONG>(static_cast<LONGLONG>(e) * 72 / (yResolution > 0 ? yResolution : 600));
  const BYTE family = ifi->jWinPitchAndFamily & 0xF0;
  LONG externalPoints;
  // This tests one bit, so families 0x30 and 0x50 get 2 points just as 0x10 does.
  if (family & 0x10) externalPoints = 2;
  else if (family == 0x20) externalPoints = points <= 12 ? 2 : points < 14 ? 3 : 4;
  else externalPoints = static_cast<LONG>(static_cast<LONGLONG>(points) * 196 / ifi->fwdUnitsPerEm);
  const LONG top = ifi->rclFontBox.top, bottom = ifi->rclFontBox.bottom;
  // The part of the font box that exceeds the em, in pixels. With an em of 1000, top 900, bottom
  // -300 and 100 pixels per em this is 200 * 100 / 1000 = 20.
  const LONG internal = std::max<LONG>(0, static_cast<LONG>(static_cast<LONGLONG>(top - bottom - ifi->fwdUnitsPerEm) * e / ifi->fwdUnitsPerEm));
  const bool fixed = (ifi->jWinPitchAndFamily & 0x0F) == 1 || (ifi->flInfo & FM_INFO_DBCS_FIXED_PITCH);
  const LONG externalPixels = static_cast<LONG>(static_cast<LONGLONG>(externalPoints) * (yResolution > 0 ? yResolution : 600) / 72);
  // Only what the internal leading does not already cover is added: 2 points at 600 dpi are 16
  // pixels, so an internal leading of 10 leaves 6 pixels, or 96 in 28.4.
  d->lNonLinearExtLeading = fixed ? std::max<LONG>(0, (externalPixels - internal) * 16) : 0;
  d->lNonLinearIntLeading = fixed ? 0 : internal;
  d->cxMax = static_cast<ULONG>(Length(Transform(m, ifi->fwdMaxCharInc, 0)) >> 4);
  d->lNonLinearMaxCharWidth = (ifi->flInfo & FM_INFO_CONSTANT_WIDTH) ? static_cast<LONG>(d->cxMax) : 0;
  d->fxMaxAscender = RoundFix(Length(Transform(m, 0, top)));
  LONG descender = std::abs(bottom);
  // For a negative bottom the two bottom terms cancel, leaving the em less the top, so ascender
  // and descender together fill one em: top 800 of 1000 gives 200, even if the bottom is -300.
  if (fixed && !(ifi->flInfo & FM_INFO_DBCS_FIXED_PITCH))
    descender = std::max<LONG>(0, ifi->fwdUnitsPerEm + bottom + std::abs(bottom) - top);
  d->fxMaxDescender = RoundFix(Length(Transform(m, 0, descender)));
  auto pixels = [](POINTE v) { return POINTL{static_cast<LONG>(std::lround(v.x / 16)), static_cast<LONG>(std::lround(v.y / 16))}; };
  d->ptlUnderline1 = pixels(Transform(m, 0, -ifi->fwdUnderscorePosition));
  d->ptlStrikeOut = pixels(Transform(m, 0, -ifi->fwdStrikeoutPosition));
  d->ptlULThickness = pixels(Transform(m, 0, ifi->fwdUnderscoreSize));
  d->ptlSOThickness = pixels(Transform(m, 0, ifi->fwdUnderscoreSize));
  return static_cast<LONG>(kDeviceMetricsSize);
}

}  // namespace

// Can be called repeatedly: the set is built on the first call and found on later ones.
BOOL EnableDriverDeviceFonts() {
  std::lock_guard<std::mutex> guard(g_glyphSetLock);
  if (g_glyphSet == nullptr) g_glyphSet = ComputeGlyphSet();  // kept for the life of the driver
  return g_glyphSet != nullptr;
}

PVOID QueryFont(Pdev* pdev, ULONG face) {
  Ntfm* f = Offered(pdev, face);
  if (f == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return f->Ifi();
}

PVOID QueryFontTree(Pdev* pdev, ULONG face, ULONG mode) {
  Ntfm* f = Offered(pdev, face);
  if (f == nullptr || (mode != QFT_KERNPAIRS && mode != QFT_GLYPHSET)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A font without kerning pairs also gives null, but without setting an error as a bad face does.
  if (mode == QFT_KERNPAIRS) return f->kerningPairs.empty() ? nullptr : f->kerningPairs.data();
  // Must come before the guard below, since this call takes the same non-recursive mutex itself.
  if (!EnableDriverDeviceFonts()) return nullptr;
  std::lock_guard<std::mutex> guard(g_glyphSetLock);
  if (f->Ifi()->jWinCharSet != kCharSetShiftJis) return g_glyphSet->block.data();
  // A failed read leaves the pointer null, so the next query tries the resource again.
  if (g_shiftJisGlyphSet == nullptr) g_shiftJisGlyphSet = ReadShiftJisGlyphSet();
  return g_shiftJisGlyphSet != nullptr ? g_shiftJisGlyphSet->block.data() : nullptr;
}

LONG QueryFontData(Pdev* pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, GLYPHDATA* glyphData, PVOID buffer,
                   ULONG size) {
  if (font == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Ntfm* f = Offered(pdev, font->iFace);
  FD_XFORM m{};
  if (f == nullptr || !FONTOBJ_bGetXform(font, &m)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (mode == QFD_GLYPHANDBITMAP) {
    if (glyphData == nullptr) return 0;
    const LONGLONG w = WidthOf(f, glyph);
    const POINTE unit = Transform(m, kScaleUnit, 0);
    // With a width of 600 and a scale of 0.1 pixel per unit, the unit vector is 6554 long, and 600
    // * 6554 / 4096 gives 960, which is 60 pixels.
    const LONG advance = RoundFix(w * Length(unit) / kScaleUnit);
    std::memset(glyphData, 0, sizeof *glyphData);
    glyphData->hg = glyph;
    glyphData->fxD = glyphData->fxAB = advance;
    const IFIMETRICS* ifi = f->Ifi();
    const LONG top = ifi->rclFontBox.top, bottom = ifi->rclFontBox.bottom;
    // Length drops the sign, so it is put back from the metric; a bottom below the baseline stays
    // negative.
    glyphData->fxInkTop = (top < 0 ? -1 : 1) * RoundFix(Length(Transform(m, 0, top)));
    glyphData->fxInkBottom = (bottom < 0 ? -1 : 1) * RoundFix(Length(Transform(m, 0, bottom)));
    // Unlike fxD, this keeps the direction of the advance, so rotated text moves along y too. The
    // shift by 32 turns 4 fraction bits into 36.
    glyphData->ptqD.x = static_cast<LONGLONG>(RoundFix(static_cast<LONGLONG>(w * unit.x) / kScaleUnit)) << 32;
    glyphData->ptqD.y = static_cast<LONGLONG>(RoundFix(static_cast<LONGLONG>(w * unit.y) / kScaleUnit)) << 32;
    return 0;
  }
  if (mode == QFD_MAXEXTENTS) {
    // A null buffer asks for the size needed; a buffer that is too small fails without being
    // written.
    if (buffer == nullptr) return static_cast<LONG>(kDeviceMetricsSize);
    if (size < kDeviceMetricsSize) return -1;
    return FillMaxExtents(f, m, static_cast<FD_DEVICEMETRICS*>(buffer), ReadTextSettings(pdev).yResolution);
  }
  return -1;
}

BOOL QueryAdvanceWidths(Pdev* pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, USHORT* widths, ULONG count) {
  Ntfm* f = font != nullptr ? Offered(pdev, font->iFace) : nullptr;
  FD_XFORM m{};
  if (f == nullptr || mode > 1 || (count != 0 && (glyphs == nullptr || widths == nullptr))) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // An empty request succeeds without the transform being read, and its arrays may be null.
  if (count == 0) return TRUE;
  if (!FONTOBJ_bGetXform(font, &m)) return FALSE;
  const LONGLONG s = Length(Transform(m, kScaleUnit, 0));
  // The shift by 12 divides by kScaleUnit, and the rounding matches that of the advance in
  // QueryFontData, so both queries give the same width for a glyph. At most 4095 pixels fit in the
  // 16-bit 28.4 result.
  for (ULONG i = 0; i < count; ++i)
    widths[i] = static_cast<USHORT>((((s * WidthOf(f, glyphs[i])) >> 12) + 8) & ~LONGLONG{15});
  return TRUE;
}

BOOL SetDefaultFont_pdl(Pdev* pdev, LOGFONTW* font) {
  if (!bValidatePDEV(pdev) || font == nullptr) return FALSE;
  DeviceFontTable* t = Fonts(pdev);
  if (t == nullptr) return FALSE;
  const TextSettings settings = ReadTextSettings(pdev);
  // Searches the whole table, so a font that is not offered to the engine can still be the
  // default.
  for (size_t i = 0; i < t->ntfm.size(); ++i) {
    if (t->ntfm[i]->deviceFontId != settings.defaultFontId) continue;
    // From the NTFM itself: the DEVFONTINFO table is in record order, which is not the NTFMs' order.
    const DEVFONTINFO info = GetDevfontInfo(*t->ntfm[i]);
    std::memset(font, 0, sizeof *font);
    // Ten points in device pixels, negative because a LOGFONT height below zero means the em
    // height: 600 dpi gives -83.
    font->lfHeight = -(settings.xResolution * 10 / 72);
    font->lfWeight = 400;
    font->lfCharSet = info.charSet;
    font->lfPitchAndFamily = info.pitchAndFamily;
    // At most 31 characters are copied, so the zero left by the memset ends the name.
    std::memcpy(font->lfFaceName, info.faceName.c_str(), std::min<size_t>(info.faceName.size(), 31) * sizeof(WCHAR));
    return TRUE;
  }
  return FALSE;
}

}  // namespace kvt::render
