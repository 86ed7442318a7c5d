// The TrueType path: glyphs downloaded into the device's glyph memory and shown from there, or sent
// with their shapes as direct data.
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_forms.h"

namespace kvt::render {
namespace {

using stream::kGlyphBitmap;
using stream::kGlyphOutline;

bool Fits16(LONG v) { return v >= -32768 && v <= 32767; }

// Integer coordinates are used only when both fit in 16 signed bits; at x = 40000 the whole
// position goes as floats, y included. The version test has to match the one in RegisterGlyph, so
// that a glyph is shown by the same family of calls that registered it.
BOOL ShowGlyph(const TextCall& call, const POINTL& at, DWORD address) {
  stream::KvtStream* s = &call.pdev->stream;
  const bool integral = Fits16(at.x) && Fits16(at.y);
  const auto x = static_cast<FLOATL>(at.x), y = static_cast<FLOATL>(at.y);
  if (call.settings.pdlVersion >= kPdlCacheUnits)
    return integral ? stream::kvt_showcharb(s, at.x, at.y, address) : stream::kvt_showcharbF(s, x, y, address);
  return integral ? stream::kvt_showchar(s, at.x, at.y, address) : stream::kvt_showcharF(s, x, y, address);
}

// The header with address and size goes out before the shape data, so size must come from
// GetCharSize with the same kind and options.
BOOL RegisterGlyph(const TextCall& call, FONTOBJ* font, HGLYPH glyph, BYTE kind, DWORD address, DWORD size,
                   const stream::KvtOutlineOptions& options) {
  stream::KvtStream* s = &call.pdev->stream;
  const BOOL head = call.settings.pdlVersion >= kPdlCacheUnits ? stream::kvt_registcharb(s, address, size)
                                                               : stream::kvt_registchar(s, address, size);
  return head && stream::DrawCharData(s, font, glyph, kind, options);
}

// Retry asks the caller for a second attempt as a bitmap, and Direct asks it to send this one
// glyph with its shape. In both cases the glyph has not been shown yet.
enum class Outcome { Shown, Direct, Retry, Failed };

// One glyph through the glyph memory in one kind.
Outcome StreamGlyph(const TextCall& call, FONTOBJ* font, const GLYPHPOS& pos, WCHAR c, BYTE kind,
                    const stream::KvtOutlineOptions& options) {
  GlyphCache* cache = call.fonts->cache.get();
  if (cache == nullptr) return Outcome::Direct;
  // The kind is part of the key, so the outline and the bitmap of one character are separate
  // entries.
  const GlyphKey key{c, static_cast<WORD>(font->iUniq & 0xFFFF), kind};
  DWORD address = 0;
  if (cache->Lookup(key, &address) == kFtsOk) return ShowGlyph(call, pos.ptl, address) ? Outcome::Shown : Outcome::Failed;
  const DWORD size = stream::GetCharSize(font, pos.hg, kind, options);
  // Only an outline without a size asks for a retry. The retry runs as a bitmap, where size zero
  // is a failure, so there is at most one.
  if (size == 0) return kind == kGlyphOutline ? Outcome::Retry : Outcome::Failed;
  // A glyph the memory cannot hold is sent with its shape instead.
  if (cache->Estimate(size, &address) != kFtsOk) return Outcome::Direct;
  // The download uses the address from Estimate, before Store has recorded the glyph. Nothing may
  // be stored in the cache between the two calls.
  if (!RegisterGlyph(call, font, pos.hg, kind, address, size, options)) return Outcome::Failed;
  DWORD stored = 0;
  // If Store fails or picks another address, the cache no longer matches what was sent to the
  // device. The cache is reset and the glyph is drawn directly.
  if (cache->Store(key, size, &stored) != kFtsOk || stored != address) {
    if (!ResetFontCache(call.pdev)) return Outcome::Failed;
    return Outcome::Direct;
  }
  return ShowGlyph(call, pos.ptl, address) ? Outcome::Shown : Outcome::Failed;
}

}  // namespace

BOOL DrawGDIDirectData(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count) {
  if (count == 0) return TRUE;
  stream::KvtStream* s = &call.pdev->stream;
  if (IsDrawOutline(call, font)) {
    if (stream::kvt_drawoutlineB(s, font, positions, count, OutlineOptions(call, font))) return TRUE;
    // A raster font without outlines still has its bitmaps.
    if (!(font->flFontType & FO_TYPE_RASTER) || stream::StreamFailed(s)) return FALSE;
  }
  return stream::kvt_drawbitmapB(s, font, positions, count);
}

BOOL DrawGDIFontStream(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count,
                       const WCHAR* chars) {
  // Glyph-index text has no characters to key the memory by: its glyphs go with their shapes.
  if (chars == nullptr) return DrawGDIDirectData(call, font, positions, count);
  const BYTE firstKind = IsDrawOutline(call, font) ? kGlyphOutline : kGlyphBitmap;
  const stream::KvtOutlineOptions options = OutlineOptions(call, font);
  for (ULONG i = 0; i < count; ++i) {
    Outcome o = StreamGlyph(call, font, positions[i], chars[i], firstKind, options);
    if (o == Outcome::Retry) o = StreamGlyph(call, font, positions[i], chars[i], kGlyphBitmap, options);
    // Only this glyph is sent directly; the next one tries the glyph memory again.
    if (o == Outcome::Direct) o = DrawGDIDirectData(call, font, positions + i, 1) ? Outcome::Shown : Outcome::Failed;
    if (o != Outcome::Shown) return FALSE;
  }
  return TRUE;
}

BOOL DrawGDITT(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count, const WCHAR* chars) {
  return IsFontStreamPrinter(call, font) ? DrawGDIFontStream(call, font, positions, count, chars)
                                         : DrawGDIDirectData(call, font, positions, count);
}

}  // namespace kvt::render
