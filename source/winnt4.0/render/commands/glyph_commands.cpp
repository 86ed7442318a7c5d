// Glyph records from the engine's font object and the direct-data commands that carry them.
#include "winnt4.0/render/commands/glyph_commands.h"

#include <algorithm>

namespace kvt::stream {
namespace {

// There is one code per path step: a move or line takes one point, a Bezier three, and close and
// end none.
constexpr BYTE kTypeMove = 1;
constexpr BYTE kTypeLine = 2;
constexpr BYTE kTypeBezier = 4;
constexpr BYTE kTypeClose = 5;
constexpr BYTE kTypeEnd = 6;
constexpr DWORD kRecordLengthLimit = 0x3FFFF;  // the 18-bit length of a glyph record

// The result points into glyph data supplied by the engine, so callers must not free it.
const GLYPHBITS* BitsOf(FONTOBJ* font, HGLYPH glyph) {
  PVOID data = nullptr;
  if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &data) != 1 || data == nullptr) return nullptr;
  return static_cast<GLYPHDATA*>(data)->gdf.pgb;
}

// Sizing and drawing both go through this check, so a glyph that was counted for a header is
// judged by the same limits when its record is written.
BOOL BitmapGlyph(FONTOBJ* font, HGLYPH glyph, KvtBitmapGlyph* out) {
  const GLYPHBITS* bits = BitsOf(font, glyph);
  if (bits == nullptr || bits->sizlBitmap.cx < 0 || bits->sizlBitmap.cy < 0) return FALSE;
  *out = {bits->ptlOrigin.x, bits->ptlOrigin.y, static_cast<ULONG>(bits->sizlBitmap.cx),
          static_cast<ULONG>(bits->sizlBitmap.cy), bits->aj};
  // The record holds the row bytes in one byte and the sizes in 16 bits.
  return (out->width + 7) / 8 <= 0xFF && out->height <= 0xFFFF && KvtBitmapGlyphSize(*out) <= kRecordLengthLimit;
}

// Point and type counts of an outline without building it.
BOOL OutlineCounts(FONTOBJ* font, HGLYPH glyph, ULONG* points, ULONG* types) {
  // Walks the pieces by the same rules as GetOutline. The two must stay in step, because the byte
  // count announced in a command header comes from here while the records are built from
  // GetOutline.
  GLYPHOUTLINE* outline = nullptr;
  if (!FONTOBJ_bGetGlyphOutline(font, glyph, &outline)) return FALSE;
  // The sums are 64-bit so they can't wrap before the 16-bit check below. A single closed Bezier
  // piece of 7 points gives p = 7 and t = 1 end + 1 move + 2 Beziers + 1 close = 5.
  ULONGLONG p = 0, t = 1;  // the end-of-glyph code
  for (ULONG i = 0; i < outline->cPieces; ++i) {
    const GLYPHPATHPIECE& piece = outline->pieces[i];
    ULONG n = piece.count;
    if (piece.flags & GP_BEGINSUBPATH) {
      if (n == 0) return FALSE;
      ++t;
      // The start point belongs to the move, so only the remaining points form lines or Beziers.
      --n;
    }
    if (piece.flags & GP_BEZIERS) {
      if (n % 3 != 0) return FALSE;
      t += n / 3;
    } else {
      t += n;
    }
    p += piece.count;
    if ((piece.flags & GP_ENDSUBPATH) && (piece.flags & GP_CLOSEFIGURE)) ++t;
  }
  if (p > 0xFFFF || t > 0xFFFF) return FALSE;
  *points = static_cast<ULONG>(p);
  *types = static_cast<ULONG>(t);
  return TRUE;
}

BOOL Grey(const KvtOutlineOptions& o, ULONG points) { return o.greyAllowed && points >= o.greyMinPoints; }

BOOL SimulatedBold(FONTOBJ* font) { return (font->flFontType & FO_SIM_BOLD) != 0; }

// Only the counts and the number form are filled in, which spares building the outline. A result
// of 0 means the record would exceed its length field.
DWORD OutlineSize(ULONG points, ULONG types, BOOL fixed16) {
  KvtOutlineGlyph g{};
  g.pointCount = points;
  g.typeCount = types;
  g.fixed16 = fixed16;
  const DWORD size = KvtOutlineGlyphSize(g);
  return size <= kRecordLengthLimit ? size : 0;
}

// With direction 3 each further glyph costs two offsets instead of one, hence the separate limit.
ULONG GlyphsPerCommand(DWORD direction) {
  return direction == 3 ? kGlyphsPerFreeCommand : kGlyphsPerAxisCommand;
}

// Writes the header of a command over positions[0..n) whose records take `bytes`.
BOOL DirectDataHeader(PKVTSTREAM s, DWORD direction, const GLYPHPOS* positions, ULONG n, DWORD bytes) {
  // Needs n of at least 1, as the first position becomes the origin of the command.
  std::vector<POINTL> points(n);
  for (ULONG i = 0; i < n; ++i) points[i] = positions[i].ptl;
  const POINTL first = points[0];
  // Four glyphs need 3 offsets along one axis, or 6 when both x and y are sent.
  const ULONG k = n == 1 ? 0 : direction == 3 ? 2 * n - 2 : n - 1;
  std::vector<LONGLONG> offsets;
  offsets.reserve(k);
  for (ULONG i = 1; i < n; ++i) {
    // Offsets are measured from the first glyph, not from the previous one, and in 64 bits because
    // the difference of two LONGs may not fit in 32.
    const LONGLONG dx = static_cast<LONGLONG>(points[i].x) - first.x;
    const LONGLONG dy = static_cast<LONGLONG>(points[i].y) - first.y;
    if (direction != 2) offsets.push_back(dx);
    if (direction != 1) offsets.push_back(dy);
  }
  // The integer form is used only if the origin, the pitches and every offset fit it. One offset
  // of 40000, for example, sends the whole command in the float form.
  const bool integral = CheckPointlParam(&first, 1) && (n == 1 || CheckPitchParam(points.data(), n, direction)) &&
                        std::all_of(offsets.begin(), offsets.end(), [](LONGLONG v) { return v >= -32768 && v <= 32767; });
  if (integral) {
    std::vector<LONG> narrow(offsets.begin(), offsets.end());
    return kvt_drawDirectDataHeaderB(s, first.x, first.y, direction, narrow.data(), n, bytes);
  }
  std::vector<FLOATL> wide(offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i) wide[i] = static_cast<FLOATL>(offsets[i]);
  return kvt_drawDirectDataHeaderBF(s, static_cast<FLOATL>(first.x), static_cast<FLOATL>(first.y), direction,
                                    wide.data(), n, bytes);
}

// The direction of one command: a single glyph has free positions.
DWORD CommandDirection(DWORD direction, ULONG n) { return n == 1 ? 3 : direction; }

}  // namespace

// Replaces the contents of out. On FALSE it may hold part of an outline, so the caller must not
// use it.
BOOL GetOutline(FONTOBJ* font, HGLYPH glyph, KvtOutlineData* out) {
  GLYPHOUTLINE* outline = nullptr;
  if (out == nullptr || !FONTOBJ_bGetGlyphOutline(font, glyph, &outline)) return FALSE;
  out->points.clear();
  out->types.clear();
  for (ULONG i = 0; i < outline->cPieces; ++i) {
    const GLYPHPATHPIECE& piece = outline->pieces[i];
    ULONG at = 0;
    if (piece.flags & GP_BEGINSUBPATH) {
      if (piece.count == 0) return FALSE;
      out->types.push_back(kTypeMove);
      out->points.push_back(piece.pptfx[0]);
      at = 1;
    }
    if (piece.flags & GP_BEZIERS) {
      // Points after the start must come in threes: 7 points with a start leave 6, which is two
      // Beziers.
      if ((piece.count - at) % 3 != 0) return FALSE;
      for (; at < piece.count; at += 3) {
        out->types.push_back(kTypeBezier);
        out->points.insert(out->points.end(), piece.pptfx + at, piece.pptfx + at + 3);
      }
    } else {
      for (; at < piece.count; ++at) {
        out->types.push_back(kTypeLine);
        out->points.push_back(piece.pptfx[at]);
      }
    }
    // A subpath that ends without the close flag stays open and gets no code.
    if ((piece.flags & GP_ENDSUBPATH) && (piece.flags & GP_CLOSEFIGURE)) out->types.push_back(kTypeClose);
  }
  out->types.push_back(kTypeEnd);
  return out->points.size() <= 0xFFFF && out->types.size() <= 0xFFFF;
}

// A size of 0 means that the glyph can't be sent in this kind, so callers must treat it as a
// failure and not as an empty record.
DWORD GetCharSize(FONTOBJ* font, HGLYPH glyph, BYTE kind, const KvtOutlineOptions& options) {
  if (kind == kGlyphBitmap) {
    KvtBitmapGlyph g{};
    return BitmapGlyph(font, glyph, &g) ? KvtBitmapGlyphSize(g) : 0;
  }
  ULONG points = 0, types = 0;
  return OutlineCounts(font, glyph, &points, &types) ? OutlineSize(points, types, options.fixed16) : 0;
}

BOOL DrawCharData(PKVTSTREAM s, FONTOBJ* font, HGLYPH glyph, BYTE kind, const KvtOutlineOptions& options) {
  if (kind == kGlyphBitmap) {
    KvtBitmapGlyph g{};
    return BitmapGlyph(font, glyph, &g) && kvt_drawbitmapdata(s, g);
  }
  // The glyph record below points into these vectors, so they must live until the write returns.
  KvtOutlineData data;
  if (!GetOutline(font, glyph, &data)) return FALSE;
  KvtOutlineGlyph g{data.points.data(), static_cast<ULONG>(data.points.size()), data.types.data(),
                    static_cast<ULONG>(data.types.size()), options.fixed16,
                    Grey(options, static_cast<ULONG>(data.points.size())), SimulatedBold(font)};
  return kvt_drawoutlinedata(s, g);
}

// The result is 1 when all glyphs share y, 2 when they share x and 3 otherwise. Since y is tested
// first, glyphs that all lie on one point get direction 1.
DWORD GlyphSetDirection(const GLYPHPOS* positions, ULONG count) {
  if (count <= 1) return 3;
  const bool sameY = std::all_of(positions, positions + count, [&](const GLYPHPOS& p) { return p.ptl.y == positions[0].ptl.y; });
  if (sameY) return 1;
  const bool sameX = std::all_of(positions, positions + count, [&](const GLYPHPOS& p) { return p.ptl.x == positions[0].ptl.x; });
  return sameX ? 2 : 3;
}

// Returns how many leading glyphs fit one command and puts their total size in bytes. A glyph that
// can't be sent ends the batch before it; it then comes first in the next call, which returns 0.
ULONG GetBitmapLimit(FONTOBJ* font, DWORD direction, const GLYPHPOS* positions, ULONG count, DWORD* bytes) {
  const ULONG most = std::min(count, GlyphsPerCommand(direction));
  ULONGLONG total = 0;
  ULONG n = 0;
  for (; n < most; ++n) {
    KvtBitmapGlyph g{};
    if (!BitmapGlyph(font, positions[n].hg, &g)) break;
    const DWORD size = KvtBitmapGlyphSize(g);
    // The first glyph is exempt from the byte limit, so that a batch always makes progress if its
    // glyph is usable.
    if (n > 0 && total + size > kMaxGlyphDataBytes) break;
    total += size;
  }
  *bytes = static_cast<DWORD>(total);
  return n;
}

ULONG GetOutlineLimit(FONTOBJ* font, DWORD direction, const GLYPHPOS* positions, ULONG count,
                      const KvtOutlineOptions& options, DWORD* bytes) {
  const ULONG most = std::min(count, GlyphsPerCommand(direction));
  ULONGLONG total = 0;
  ULONG n = 0;
  for (; n < most; ++n) {
    ULONG points = 0, types = 0;
    if (!OutlineCounts(font, positions[n].hg, &points, &types)) break;
    const DWORD size = OutlineSize(points, types, options.fixed16);
    // Here the byte limit holds for the first glyph too, so an outline too large for one command
    // gives 0 and ends the caller's loop.
    if (size == 0 || total + size > kMaxGlyphDataBytes) break;
    total += size;
  }
  *bytes = static_cast<DWORD>(total);
  return n;
}

// Splits the string into commands, each a header followed by its records. The direction is chosen
// once for the whole string, so each part stays valid for it. On failure, commands already written
// remain in the stream; a count of 0 succeeds with no output.
BOOL kvt_drawbitmapB(PKVTSTREAM s, FONTOBJ* font, const GLYPHPOS* positions, ULONG count) {
  const DWORD direction = GlyphSetDirection(positions, count);
  for (ULONG done = 0; done < count;) {
    DWORD bytes = 0;
    const ULONG n = GetBitmapLimit(font, direction, positions + done, count - done, &bytes);
    if (n == 0) return FALSE;  // a glyph without a bitmap: nothing more can go out
    // bytes must equal what the loop below writes, since the header announces that many bytes of
    // glyph records.
    if (!DirectDataHeader(s, CommandDirection(direction, n), positions + done, n, bytes)) return FALSE;
    for (ULONG i = 0; i < n; ++i) {
      // The glyph is fetched again because the sizing pass keeps only totals.
      KvtBitmapGlyph g{};
      if (!BitmapGlyph(font, positions[done + i].hg, &g) || !kvt_drawbitmapdata(s, g)) return FALSE;
    }
    done += n;
  }
  return TRUE;
}

BOOL kvt_drawoutlineB(PKVTSTREAM s, FONTOBJ* font, const GLYPHPOS* positions, ULONG count,
                      const KvtOutlineOptions& options) {
  const DWORD direction = GlyphSetDirection(positions, count);
  for (ULONG done = 0; done < count;) {
    DWORD bytes = 0;
    const ULONG n = GetOutlineLimit(font, direction, positions + done, count - done, options, &bytes);
    if (n == 0) return FALSE;
    // A batch of one goes out with direction 3 even if the string runs along an axis; with no
    // further glyphs, it carries no offsets.
    if (!DirectDataHeader(s, CommandDirection(direction, n), positions + done, n, bytes)) return FALSE;
    for (ULONG i = 0; i < n; ++i) {
      if (!DrawCharData(s, font, positions[done + i].hg, kGlyphOutline, options)) return FALSE;
    }
    done += n;
  }
  return TRUE;
}

}  // namespace kvt::stream
