// D family: fonts, strings, glyph data and the device font cache.
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

constexpr DWORD kMaxGlyphs = 65535;
constexpr WORD kCacheUnit = 64;

BOOL Codes(PKVTSTREAM s, const WORD* codes, DWORD n) {
  BOOL ok = TRUE;
  for (DWORD i = 0; i < n && ok; ++i) ok = PutU16(s, codes[i]);
  return ok;
}

// Picks the coordinate that changes along the text line: x for direction 1, y for any other value.
LONG Along(const POINTL& p, DWORD direction) { return direction == 1 ? p.x : p.y; }

}  // namespace

// Setting bit 0 makes the number odd: 6 is sent as 7, and 7 stays 7.
BOOL kvt_setfont(PKVTSTREAM s, WORD fontNumber) {
  return KvtPacket<2>(KvtSetFont, 2).u16(static_cast<WORD>(fontNumber | 1)).write(s);
}

BOOL kvt_setfontscale(PKVTSTREAM s, const LONG matrix[6]) {
  KvtPacket<12> p(KvtFontScale, 12);
  for (int i = 0; i < 6; ++i) p.i16(matrix[i]);
  return p.write(s);
}

BOOL kvt_setfontscaleF(PKVTSTREAM s, const FLOATL matrix[6]) {
  KvtPacket<24> p(KvtFontScaleF, 24);
  for (int i = 0; i < 6; ++i) p.f32(matrix[i]);
  return p.write(s);
}

BOOL kvt_drawstringA(PKVTSTREAM s, LONG x, LONG y, BYTE spacingKind, WORD advance, const WORD* codes, DWORD n) {
  // The byte count field is a WORD, so at most 0x7FFF two-byte codes fit: 2 * 32767 is 65534.
  if (codes == nullptr || n == 0 || n > 0x7FFF) return FALSE;
  KvtPacket<13> p(KvtStringA, 13 + 2 * n);
  // The advance counts only for spacing kind 1; other kinds write 0 to keep the 13-byte header,
  // whose length is also the offset of the codes.
  p.i16(x).i16(y).u8(spacingKind).u16(spacingKind == 1 ? advance : 0).u16(static_cast<WORD>(2 * n)).u32(13);
  return p.write(s) && Codes(s, codes, n);
}

BOOL kvt_drawstringAF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE spacingKind, FLOATL advance, const WORD* codes, DWORD n) {
  if (codes == nullptr || n == 0 || n > 0x7FFF) return FALSE;
  KvtPacket<19> p(KvtStringAF, 19 + 2 * n);
  p.f32(x).f32(y).u8(spacingKind).f32(spacingKind == 1 ? advance : 0).u16(static_cast<WORD>(2 * n)).u32(19);
  return p.write(s) && Codes(s, codes, n);
}

// Draws codes at individual positions. A packet carries its first point as origin, then k - 1
// offsets, then k codes; a string too long for one packet continues in another with a new origin.
BOOL kvt_drawstringB(PKVTSTREAM s, const POINTL* points, DWORD direction, const WORD* codes, DWORD n) {
  if (points == nullptr || codes == nullptr || n == 0) return FALSE;
  BOOL ok = TRUE;
  for (DWORD first = 0; first < n && ok; first += kMaxGlyphs) {
    const DWORD k = n - first < kMaxGlyphs ? n - first : kMaxGlyphs;
    const POINTL& origin = points[first];
    KvtPacket<17> p(KvtStringB, 15 + 4 * k);
    // The offsets start at 17 and the codes behind them at 2 * k + 15: for k = 3 the two offsets
    // fill bytes 17 to 20, the codes start at 21 and the packet is 27 bytes.
    p.i16(origin.x).i16(origin.y).u8(1).u16(static_cast<WORD>(k - 1)).u32(17).u16(static_cast<WORD>(2 * k));
    ok = p.u32(2 * k + 15).write(s);
    // Each distance is measured from the packet's origin, not from the glyph before: x values 100,
    // 130, 165 give 30 and 65.
    for (DWORD i = 1; i < k && ok; ++i) ok = PutI16(s, Along(points[first + i], direction) - Along(origin, direction));
    ok = ok && Codes(s, codes + first, k);
  }
  return ok;
}

BOOL kvt_drawstringBF(PKVTSTREAM s, const POINTL* points, DWORD direction, const WORD* codes, DWORD n) {
  if (points == nullptr || codes == nullptr || n == 0) return FALSE;
  BOOL ok = TRUE;
  for (DWORD first = 0; first < n && ok; first += kMaxGlyphs) {
    const DWORD k = n - first < kMaxGlyphs ? n - first : kMaxGlyphs;
    const POINTL& origin = points[first];
    // With 4-byte coordinates and offsets the codes start at 4 * k + 17: k = 3 gives 29 and a
    // packet of 35 bytes.
    KvtPacket<21> p(KvtStringBF, 17 + 6 * k);
    p.f32(static_cast<FLOATL>(origin.x)).f32(static_cast<FLOATL>(origin.y)).u8(1).u16(static_cast<WORD>(k - 1));
    ok = p.u32(21).u16(static_cast<WORD>(2 * k)).u32(4 * k + 17).write(s);
    for (DWORD i = 1; i < k && ok; ++i)
      ok = PutF32(s, static_cast<FLOATL>(Along(points[first + i], direction) - Along(origin, direction)));
    ok = ok && Codes(s, codes + first, k);
  }
  return ok;
}

// Writes the packet up to the glyph data but counts glyphBytes in its size, so the caller must
// send exactly that many bytes next, before any other command.
BOOL kvt_drawDirectDataHeaderB(PKVTSTREAM s, LONG x, LONG y, DWORD direction, const LONG* offsets, DWORD count,
                               DWORD glyphBytes) {
  if (count == 0) return FALSE;
  // A single glyph needs no offset list, so it has a command of its own and offsets may be null.
  if (count == 1) {
    KvtPacket<19> p(KvtGlyphData, 19 + glyphBytes);
    return p.i16(x).i16(y).u8(1).zeros(4).u16(1).u32(19).u32(glyphBytes).write(s);
  }
  // Direction 3 carries two offsets for each glyph after the first, other directions one: 4 glyphs
  // need 6 or 3.
  const DWORD k = direction == 3 ? 2 * count - 2 : count - 1;
  if (offsets == nullptr || k > 0xFFFF) return FALSE;
  KvtPacket<20> p(KvtGlyphsData, 20 + 2 * k + glyphBytes);
  p.i16(x).i16(y).u8(1).u8(static_cast<BYTE>(direction)).u16(static_cast<WORD>(k)).u32(20).u32(2 * k + 20);
  BOOL ok = p.u32(glyphBytes).write(s);
  for (DWORD i = 0; i < k && ok; ++i) ok = PutI16(s, offsets[i]);
  return ok;
}

BOOL kvt_drawDirectDataHeaderBF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD direction, const FLOATL* offsets,
                                DWORD count, DWORD glyphBytes) {
  if (count == 0) return FALSE;
  if (count == 1) {
    KvtPacket<27> p(KvtGlyphDataF, 27 + glyphBytes);
    return p.f32(x).f32(y).u8(1).zeros(8).u16(1).u32(27).u32(glyphBytes).write(s);
  }
  const DWORD k = direction == 3 ? 2 * count - 2 : count - 1;
  if (offsets == nullptr || k > 0xFFFF) return FALSE;
  KvtPacket<24> p(KvtGlyphsDataF, 24 + 4 * k + glyphBytes);
  p.f32(x).f32(y).u8(1).u8(static_cast<BYTE>(direction)).u16(static_cast<WORD>(k)).u32(24).u32(4 * k + 24);
  BOOL ok = p.u32(glyphBytes).write(s);
  for (DWORD i = 0; i < k && ok; ++i) ok = PutF32(s, offsets[i]);
  return ok;
}

// The address is sent in 64-byte units, so it has to be a multiple of 64 below 4194304 to survive
// the division and the WORD. glyphBytes of data must follow, as with the direct headers.
BOOL kvt_registcharb(PKVTSTREAM s, DWORD cacheAddress, DWORD glyphBytes) {
  KvtPacket<10> p(KvtRegistCharB, 10 + glyphBytes);
  return p.u16(static_cast<WORD>(cacheAddress / kCacheUnit)).u32(glyphBytes).u32(10).write(s);
}

BOOL kvt_registchar(PKVTSTREAM s, DWORD cacheAddress, DWORD glyphBytes) {
  return KvtPacket<12>(KvtRegistChar, 12 + glyphBytes).u32(cacheAddress).u32(glyphBytes).u32(12).write(s);
}

// Takes the same address that kvt_registcharb was given, as both divide it alike.
BOOL kvt_showcharb(PKVTSTREAM s, LONG x, LONG y, DWORD cacheAddress) {
  return KvtPacket<6>(KvtShowCharB, 6).i16(x).i16(y).u16(static_cast<WORD>(cacheAddress / kCacheUnit)).write(s);
}

BOOL kvt_showcharbF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD cacheAddress) {
  return KvtPacket<10>(KvtShowCharBF, 10).f32(x).f32(y).u16(static_cast<WORD>(cacheAddress / kCacheUnit)).write(s);
}

BOOL kvt_showchar(PKVTSTREAM s, LONG x, LONG y, DWORD cacheAddress) {
  return KvtPacket<8>(KvtShowChar, 8).i16(x).i16(y).u32(cacheAddress).write(s);
}

BOOL kvt_showcharF(PKVTSTREAM s, FLOATL x, FLOATL y, DWORD cacheAddress) {
  return KvtPacket<12>(KvtShowCharF, 12).f32(x).f32(y).u32(cacheAddress).write(s);
}

}  // namespace kvt::stream
