// Drawing commands of the KVT stream: graphics state and colours (A), paths (B), shapes and images (C),
// fonts, strings and glyphs (D). Integer-form writers expect values that passed their operand-form
// test (stream/number_forms.h); every writer answers 1 when the command was written whole, else 0.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_fix.h"
#include "winnt4.0/render/stream/kvt_stream.h"
#include "winnt4.0/render/stream/number_forms.h"

namespace kvt::stream {

constexpr BYTE kTargetPen = 1;
constexpr BYTE kTargetBrush = 2;
constexpr DWORD kLineGeometric = 0x1;
constexpr DWORD kLineAlternate = 0x2;
constexpr DWORD kLineStartGap = 0x4;

// A: state and colour. Colours are 32-bit values in the device palette format.
BOOL kvt_clipbox(PKVTSTREAM s, const RECTL* box);
BOOL kvt_clipboxF(PKVTSTREAM s, const RECTFL* box);
BOOL kvt_clip(PKVTSTREAM s);
BOOL kvt_setlinewidth(PKVTSTREAM s, LONG width);
BOOL kvt_setlinewidthF(PKVTSTREAM s, FLOATL width);
BOOL kvt_setlinecap(PKVTSTREAM s, ULONG engineCap);
BOOL kvt_setlinejoin(PKVTSTREAM s, ULONG engineJoin);
// Limits above 255 are clamped to 255 rather than cut to their low byte.
BOOL kvt_setlinemiter(PKVTSTREAM s, LONG limit);
BOOL kvt_setlinemiterF(PKVTSTREAM s, FLOATL limit);
// flags: kLine* bits; no lengths (n 0) writes the solid style.
BOOL kvt_setlinestyle(PKVTSTREAM s, DWORD flags, LONG phase, const LONG* lengths, DWORD n);
BOOL kvt_setlinestyleF(PKVTSTREAM s, DWORD flags, FLOATL phase, const FLOATL* lengths, DWORD n);
BOOL kvt_setfillmode(PKVTSTREAM s, ULONG engineMode);
BOOL kvt_setdrawmode(PKVTSTREAM s, BYTE drawMode);
BOOL kvt_setropmode(PKVTSTREAM s, BYTE kind, DWORD value);
BOOL kvt_setsolidcolor(PKVTSTREAM s, BYTE use, BYTE target, ULONG color);
BOOL kvt_setbackcolor(PKVTSTREAM s, BYTE target, BYTE backgroundMode, ULONG color);
BOOL kvt_sethatchpattern(PKVTSTREAM s, POINTL origin, BYTE target, ULONG color, ULONG engineHatch);
BOOL kvt_sethatchpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, ULONG color, ULONG engineHatch);

// The pixels of a realized brush: rows of `stride` bytes, bottom-up when topDown is FALSE.
struct KvtBrushBits {
  ULONG width;
  ULONG height;
  ULONG bitsPerPixel;
  const BYTE* bits;
  LONG stride;
  BOOL topDown;
  const ULONG* palette;  // for 4 and 8 bits per pixel
  ULONG paletteEntries;
};
BOOL kvt_setmaskpattern(PKVTSTREAM s, POINTL origin, BYTE target, ULONG color, const KvtBrushBits& brush);
BOOL kvt_setmaskpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, ULONG color, const KvtBrushBits& brush);
// 4, 8 and 24 bits per pixel; any other format (or a pixel outside the palette) fails with nothing written.
BOOL kvt_setrasterpattern(PKVTSTREAM s, POINTL origin, BYTE target, const KvtBrushBits& brush);
BOOL kvt_setrasterpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, const KvtBrushBits& brush);

// B: path construction; the writers keep the path state of the stream.
BOOL kvt_newpath(PKVTSTREAM s);
BOOL kvt_moveto(PKVTSTREAM s, LONG x, LONG y);
BOOL kvt_movetoF(PKVTSTREAM s, FIX x, FIX y);
BOOL kvt_closepath(PKVTSTREAM s);
BOOL kvt_drawpath(PKVTSTREAM s, BYTE drawMode);
BOOL kvt_lineto(PKVTSTREAM s, const POINTL* points, DWORD n);
BOOL kvt_linetoF(PKVTSTREAM s, const POINTFIX* points, DWORD n);
// Refused (nothing written) unless every delta passes CheckLinetoVParam.
BOOL kvt_linetoV(PKVTSTREAM s, const POINTL* points, DWORD n);
// n points, three per Bezier segment.
BOOL kvt_curveto(PKVTSTREAM s, const POINTL* points, DWORD n);
BOOL kvt_curvetoF(PKVTSTREAM s, const POINTFIX* points, DWORD n);

// C: shapes (each writes 'A','K' with the draw mode first).
BOOL kvt_drawellipse(PKVTSTREAM s, BYTE drawMode, const RECTL* box);
BOOL kvt_drawellipseF(PKVTSTREAM s, BYTE drawMode, const RECTFL* box);
BOOL kvt_drawbox(PKVTSTREAM s, BYTE drawMode, const RECTL* box);
BOOL kvt_drawboxF(PKVTSTREAM s, BYTE drawMode, const RECTFL* box);

// Pixels of an image or mask: `rows` points at the top row of the source rectangle, whose first
// pixel is pixel `firstPixel` of that row; rows are `stride` bytes apart (negative for bottom-up).
// Rows that must be made first (translated colours) come from `makeRow` instead, one at a time as the
// command is written, top row first: row y with its first pixel at bit 0, valid until the next call.
struct KvtImageSource {
  const BYTE* rows;
  LONG stride;
  ULONG bitsPerPixel;  // 1, 2, 4, 8 (indexed) or 24 (RGB); masks 1
  ULONG firstPixel;
  ULONG width;
  ULONG height;
  const ULONG* palette;  // indexed images
  ULONG paletteEntries;
  const BYTE* (*makeRow)(void* context, ULONG y) = nullptr;
  void* rowContext = nullptr;
};
// Where an image lands: x, y and the matrix m11, m12, m21, m22, dx, dy.
struct KvtPlacement {
  FLOATL x;
  FLOATL y;
  FLOATL matrix[6];
};
BOOL kvt_drawimagemask(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& mask, BYTE polarity);
BOOL kvt_drawimagemaskF(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& mask, BYTE polarity);
// compressionItem: devmode item 0x14A (1 ALLA, 2 JPEG, otherwise none). mask may be null.
BOOL kvt_drawimage(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& image, const KvtImageSource* mask,
                   DWORD compressionItem);
BOOL kvt_drawimageF(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& image, const KvtImageSource* mask,
                    DWORD compressionItem);

// D: fonts, strings and glyphs.
BOOL kvt_setfont(PKVTSTREAM s, WORD fontNumber);
BOOL kvt_setfontscale(PKVTSTREAM s, const LONG matrix[6]);
BOOL kvt_setfontscaleF(PKVTSTREAM s, const FLOATL matrix[6]);
// spacingKind 1 fixed advance, 2 single character.
BOOL kvt_drawstringA(PKVTSTREAM s, LONG x, LONG y, BYTE spacingKind, WORD advance, const WORD* codes, DWORD n);
BOOL kvt_drawstringAF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE spacingKind, FLOATL advance, const WORD* codes, DWORD n);
// Glyph points of the string; direction 1 x, otherwise y. More than 65535 glyphs go into further commands.
BOOL kvt_drawstringB(PKVTSTREAM s, const POINTL* points, DWORD direction, const WORD* codes, DWORD n);
BOOL kvt_drawstringBF(PKVTSTREAM s, const POINTL* points, DWORD direction, const WORD* codes, DWORD n);

struct KvtBitmapGlyph {
  LONG originX;
  LONG originY;
  ULONG width;
  ULONG height;
  const BYTE* rows;  // (width + 7) / 8 bytes per row, top first
};
struct KvtOutlineGlyph {
  const POINTFIX* points;
  ULONG pointCount;
  const BYTE* types;  // one 4-bit type code per byte
  ULONG typeCount;
  BOOL fixed16;  // points fit the 16-bit form
  BOOL grey;
  BOOL simulatedBold;
};
DWORD KvtBitmapGlyphSize(const KvtBitmapGlyph& glyph);
DWORD KvtOutlineGlyphSize(const KvtOutlineGlyph& glyph);
BOOL kvt_drawbitmapdata(PKVTSTREAM s, const KvtBitmapGlyph& glyph);
BOOL kvt_drawoutlinedata(PKVTSTREAM s, const KvtOutlineGlyph& glyph);

// Glyph-data headers: one glyph ('D','E' / 'D','e') when count is 1, else 'D','F' / 'D','f' with
// the offsets of glyphs 2..n from the first (direction 3: x then y per glyph). The caller writes
// exactly `glyphBytes` of glyph records right after.
BOOL kvt_drawDirectDataHeaderB(PKVTSTREAM s, LONG x, LONG y, DWORD direction, const LONG* offsets, DWORD count,
                               DWORD glyphBytes);
BOOL kvt_drawDirectDataHeaderBF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD direction, const FLOATL* offsets,
                                DWORD count, DWORD glyphBytes);
// Device font cache: register and show (the "b" forms address in 64-byte units).
BOOL kvt_registcharb(PKVTSTREAM s, DWORD cacheAddress, DWORD glyphBytes);
BOOL kvt_registchar(PKVTSTREAM s, DWORD cacheAddress, DWORD glyphBytes);
BOOL kvt_showcharb(PKVTSTREAM s, LONG x, LONG y, DWORD cacheAddress);
BOOL kvt_showcharbF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD cacheAddress);
BOOL kvt_showchar(PKVTSTREAM s, LONG x, LONG y, DWORD cacheAddress);
BOOL kvt_showcharF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD cacheAddress);

}  // namespace kvt::stream
