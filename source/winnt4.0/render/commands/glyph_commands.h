// Glyph-data commands that take their glyphs from the engine's font object: bitmap and outline
// records, one glyph's size, and the direct-data commands 'D','E'/'D','F' (float forms 'D','e'/'D','f')
// for a run of glyphs, split into as many commands as the limits ask.
#pragma once

#include <vector>

#include "platform/engine/engine_font.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::stream {

constexpr BYTE kGlyphOutline = 17;
constexpr BYTE kGlyphBitmap = 33;

// Glyphs per command by direction: 65536 along one axis, 32768 with free positions.
constexpr ULONG kGlyphsPerAxisCommand = 65536;
constexpr ULONG kGlyphsPerFreeCommand = 32768;
// The glyph data of one command stays within 24 bits.
constexpr ULONGLONG kMaxGlyphDataBytes = 0xFFFFFF;

// How outline records are written: 16-bit points, and the grey-text rule that applies per glyph
// (grey when allowed and the glyph has at least greyMinPoints points).
struct KvtOutlineOptions {
  BOOL fixed16 = FALSE;
  BOOL greyAllowed = FALSE;
  ULONG greyMinPoints = 0;
};

// A glyph outline as stream points (28.4) and one type code per element: 1 move, 2 line point,
// 4 before each Bezier triple, 5 close, 6 end of glyph.
struct KvtOutlineData {
  std::vector<POINTFIX> points;
  std::vector<BYTE> types;
};
// The outline of a glyph; FALSE when the engine has none or a Bezier run is not in triples.
BOOL GetOutline(FONTOBJ* font, HGLYPH glyph, KvtOutlineData* out);

// One glyph's record size by kind; 0 when the glyph cannot be had or does not fit a record.
DWORD GetCharSize(FONTOBJ* font, HGLYPH glyph, BYTE kind, const KvtOutlineOptions& options);
// Writes one glyph's record by kind.
BOOL DrawCharData(PKVTSTREAM s, FONTOBJ* font, HGLYPH glyph, BYTE kind, const KvtOutlineOptions& options);

// Direction of a set of glyph positions: 3 for one glyph; 1 same y, else 2 same x, else 3.
DWORD GlyphSetDirection(const GLYPHPOS* positions, ULONG count);

// How many glyphs from the start of the set go into one command, and their record bytes; 0 glyphs
// when the first glyph has no data.
ULONG GetBitmapLimit(FONTOBJ* font, DWORD direction, const GLYPHPOS* positions, ULONG count, DWORD* bytes);
ULONG GetOutlineLimit(FONTOBJ* font, DWORD direction, const GLYPHPOS* positions, ULONG count,
                      const KvtOutlineOptions& options, DWORD* bytes);

// All glyphs of the set as direct data, in as many commands as the limits need. FALSE when a glyph
// has no data or a write fails.
BOOL kvt_drawbitmapB(PKVTSTREAM s, FONTOBJ* font, const GLYPHPOS* positions, ULONG count);
BOOL kvt_drawoutlineB(PKVTSTREAM s, FONTOBJ* font, const GLYPHPOS* positions, ULONG count,
                      const KvtOutlineOptions& options);

}  // namespace kvt::stream
