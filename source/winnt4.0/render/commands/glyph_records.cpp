// Glyph records inside the glyph-data and cache commands, written big-endian.
#include <cstring>

#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::stream {
namespace {

// Sizes and writes the two kinds of glyph record. A record is a header long holding its length and
// flags, then origin and dimensions or counts, the glyph data, and filler up to a multiple of four
// bytes. The size functions supply the length that the writers put in the header and derive the
// filler from, so a layout change has to be made in both. A failed write ends the chain of later
// writes through ok.
constexpr DWORD kBitmapGlyphFlag = 0x400000;
constexpr DWORD kFloatPointsFlag = 0x200000;
constexpr DWORD kGreyFlag = 0x01000000;
constexpr DWORD kSimBoldFlags = 0x38000000;
constexpr DWORD kOutlineLengthMask = 0x3FFFF;
constexpr BYTE kBitmapPad = 0x11;
constexpr BYTE kOutlinePad = 0x22;

DWORD RoundUp4(DWORD v) { return (v + 3) & ~3u; }
DWORD RowBytes(const KvtBitmapGlyph& g) { return (g.width + 7) / 8; }

BOOL Pad(PKVTSTREAM s, BYTE pad, DWORD n) {
  const BYTE bytes[4] = {pad, pad, pad, pad};
  return n == 0 || pswrite(s, bytes, n);
}

}  // namespace

// The 18 bytes are the header long, two floats, two words and two tail bytes. A glyph 10 wide and
// 12 high has 2-byte rows: 18 + 24 = 42, rounded up to 44, so two filler bytes follow.
DWORD KvtBitmapGlyphSize(const KvtBitmapGlyph& g) { return RoundUp4(18 + RowBytes(g) * g.height); }

DWORD KvtOutlineGlyphSize(const KvtOutlineGlyph& g) {
  return RoundUp4(8 + g.pointCount * (g.fixed16 ? 4 : 8) + (g.typeCount + 1) / 2);
}

BOOL kvt_drawbitmapdata(PKVTSTREAM s, const KvtBitmapGlyph& g) {
  const DWORD r = RowBytes(g);
  // The row length goes out in a single byte, which limits a glyph to 2040 pixels across.
  if (g.rows == nullptr || g.width > 0xFFFF || g.height > 0xFFFF || r > 0xFF) return FALSE;
  const DWORD length = KvtBitmapGlyphSize(g);
  BOOL ok = psputlong(s, length | kBitmapGlyphFlag) && psputfloat(s, LONG2FLOATLONG(g.originX)) &&
            psputfloat(s, LONG2FLOATLONG(g.originY)) && psputword(s, static_cast<WORD>(g.height)) &&
            psputword(s, static_cast<WORD>(g.width));
  const BYTE tail[2] = {static_cast<BYTE>(r), 1};
  ok = ok && pswrite(s, tail, 2) && pswrite(s, g.rows, r * g.height);
  return ok && Pad(s, kBitmapPad, length - 18 - r * g.height);
}

BOOL kvt_drawoutlinedata(PKVTSTREAM s, const KvtOutlineGlyph& g) {
  if ((g.pointCount != 0 && g.points == nullptr) || (g.typeCount != 0 && g.types == nullptr) ||
      g.pointCount > 0xFFFF || g.typeCount > 0xFFFF)
    return FALSE;
  const DWORD length = KvtOutlineGlyphSize(g);
  // The length has to fit the low 18 bits of the header long; a longer record is refused before a
  // byte is written.
  if (length > kOutlineLengthMask) return FALSE;
  DWORD head = length;
  if (!g.fixed16) head |= kFloatPointsFlag;
  if (g.grey) head |= kGreyFlag;
  if (g.simulatedBold) head |= kSimBoldFlags;
  BOOL ok = psputlong(s, head) && psputword(s, static_cast<WORD>(g.pointCount)) &&
            psputword(s, static_cast<WORD>(g.typeCount));
  for (DWORD i = 0; i < g.pointCount && ok; ++i) {
    const POINTFIX& p = g.points[i];
    ok = g.fixed16 ? psputword(s, static_cast<WORD>(Fix2Fix16(p.x))) && psputword(s, static_cast<WORD>(Fix2Fix16(p.y)))
                   : psputfloat(s, Fix2Real(p.x)) && psputfloat(s, Fix2Real(p.y));
  }
  // Two type codes share a byte, the earlier one in the high half. Codes 1, 2, 5 become 0x12,
  // 0x50; the low half after an odd last code is zero.
  for (DWORD i = 0; i < g.typeCount && ok; i += 2) {
    const BYTE high = static_cast<BYTE>(g.types[i] << 4);
    const BYTE low = i + 1 < g.typeCount ? static_cast<BYTE>(g.types[i + 1] & 0x0F) : 0;
    const BYTE packed = static_cast<BYTE>(high | low);
    ok = pswrite(s, &packed, 1);
  }
  return ok && Pad(s, kOutlinePad, length - 8 - g.pointCount * (g.fixed16 ? 4 : 8) - (g.typeCount + 1) / 2);
}

}  // namespace kvt::stream
