// A family: clip, line attributes, modes, colours and patterns.
#include <vector>

#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

constexpr BYTE kColorSpaceRgb = 4;
constexpr BYTE kDashList = 6;
constexpr BYTE kSolidStyle = 1;
constexpr BYTE kStateCommandsSolidHatch = 1;
constexpr BYTE kHatchStyles[] = {2, 3, 4, 5, 6, 7};  // engine hatches 0-5
constexpr BYTE kCaps[] = {2, 3};                     // engine round 0, square 1; others flat (1)
constexpr BYTE kJoins[] = {2, 3};                    // engine round 0, bevel 1; others miter (1)
constexpr LONG kMiterLimitMax = 255;

BYTE HatchStyle(ULONG engineHatch) { return engineHatch < std::size(kHatchStyles) ? kHatchStyles[engineHatch] : kStateCommandsSolidHatch; }

// Appends 4 bytes, the colour space and then the colour from its low byte up: 0x00332211 goes out
// as 4, 0x11, 0x22, 0x33. Returning the packet lets callers go on chaining fields.
template <size_t N>
KvtPacket<N>& Triple(KvtPacket<N>& p, ULONG color) {
  return p.u8(kColorSpaceRgb).u8(static_cast<BYTE>(color)).u8(static_cast<BYTE>(color >> 8)).u8(static_cast<BYTE>(color >> 16));
}

// Multiplier for integer dash lengths. Geometric and alternate lines keep their lengths; other
// styles count in steps of resolution / 25, so 600 gives 24 and 300 gives 12.
LONG StyleUnit(const KvtStream* s, DWORD flags) {
  return (flags & (kLineGeometric | kLineAlternate)) ? 1 : s->resolution / 25;
}

// Maps a row counted from the top to its place in memory: with 8 bottom-up rows, row 0 is stored
// row 7. The row must be below height, or the unsigned subtraction wraps.
const BYTE* BrushRow(const KvtBrushBits& b, ULONG row) {
  const ULONG stored = b.topDown ? row : b.height - 1 - row;
  return b.bits + static_cast<ptrdiff_t>(stored) * b.stride;
}

// Sends the pattern straight from brush memory, row by row behind its header. bitsPerPixel is not
// looked at, so callers must pass one-bit rows. Null bits or a side that a WORD cannot hold fail
// before anything is written.
BOOL MaskPattern(PKVTSTREAM s, BOOL floatForm, FLOATL x, FLOATL y, BYTE target, ULONG color, const KvtBrushBits& b) {
  if (b.bits == nullptr || b.width > 0xFFFF || b.height > 0xFFFF) return FALSE;
  // Whole bytes per row without the stride padding: 10 pixels take 2 bytes even where the stride
  // is 4.
  const DWORD r = (b.width + 7) / 8;
  // Header length, which is also the offset of the pixel data: 4 or 8 bytes of origin plus 15
  // bytes of other fields. It must change together with the fields written below.
  const DWORD fixed = floatForm ? 23 : 19;
  KvtPacket<23> p(floatForm ? KvtMaskPatternF : KvtMaskPattern, fixed + r * b.height);
  if (floatForm)
    p.f32(x).f32(y);
  else
    p.i16(static_cast<LONG>(x)).i16(static_cast<LONG>(y));
  p.u8(target);
  Triple(p, color).u8(0).u8(1).u16(static_cast<WORD>(b.width)).u16(static_cast<WORD>(b.height)).u32(fixed);
  BOOL ok = p.write(s);
  for (ULONG row = 0; row < b.height && ok; ++row) ok = pswrite(s, BrushRow(b, row), r);
  return ok;
}

// The brush pixels as 3 colour bytes each, top row first; false for a format the stream cannot carry.
bool RasterPixels(const KvtBrushBits& b, std::vector<BYTE>& out) {
  if (b.bits == nullptr || (b.bitsPerPixel != 4 && b.bitsPerPixel != 8 && b.bitsPerPixel != 24)) return false;
  // 3ull makes the product 64-bit, so large sides do not wrap in 32 bits.
  out.reserve(3ull * b.width * b.height);
  for (ULONG row = 0; row < b.height; ++row) {
    const BYTE* src = BrushRow(b, row);
    for (ULONG x = 0; x < b.width; ++x) {
      ULONG color;
      if (b.bitsPerPixel == 24) {
        color = src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
      } else {
        // A 4-bit byte holds two pixels with the left one in the high half: 0xA3 gives index 10,
        // then 3.
        const ULONG index = b.bitsPerPixel == 8 ? src[x] : (x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0F);
        // The index is checked before the lookup, as the palette may have fewer entries than the
        // depth allows. out may already hold some pixels when this fails.
        if (b.palette == nullptr || index >= b.paletteEntries) return false;
        color = b.palette[index];
      }
      out.push_back(static_cast<BYTE>(color));
      out.push_back(static_cast<BYTE>(color >> 8));
      out.push_back(static_cast<BYTE>(color >> 16));
    }
  }
  return true;
}

// Converts the whole brush before writing the header, because the header carries the data size and
// a failed conversion then leaves the stream untouched.
BOOL RasterPattern(PKVTSTREAM s, BOOL floatForm, FLOATL x, FLOATL y, BYTE target, const KvtBrushBits& b) {
  if (b.width > 0xFFFF || b.height > 0xFFFF) return FALSE;
  std::vector<BYTE> pixels;
  if (!RasterPixels(b, pixels)) return FALSE;
  const DWORD fixed = floatForm ? 24 : 20;
  const DWORD size = static_cast<DWORD>(pixels.size());
  KvtPacket<24> p(floatForm ? KvtRasterPatternF : KvtRasterPattern, fixed + size);
  if (floatForm)
    p.f32(x).f32(y);
  else
    p.i16(static_cast<LONG>(x)).i16(static_cast<LONG>(y));
  p.u8(target).u8(kColorSpaceRgb).u8(8).u16(static_cast<WORD>(b.width)).u16(static_cast<WORD>(b.height)).u8(1);
  p.u32(size).u32(fixed);
  return p.write(s) && pswrite(s, pixels.data(), size);
}

}  // namespace

BOOL kvt_clipbox(PKVTSTREAM s, const RECTL* b) {
  return KvtPacket<8>(KvtClipBox, 8).i16(b->left).i16(b->top).i16(b->right).i16(b->bottom).write(s);
}

BOOL kvt_clipboxF(PKVTSTREAM s, const RECTFL* b) {
  return KvtPacket<16>(KvtClipBoxF, 16).f32(b->left).f32(b->top).f32(b->right).f32(b->bottom).write(s);
}

BOOL kvt_clip(PKVTSTREAM s) { return WriteEmptyCommand(s, KvtClip); }
BOOL kvt_setlinewidth(PKVTSTREAM s, LONG width) { return KvtPacket<2>(KvtLineWidth, 2).i16(width).write(s); }
BOOL kvt_setlinewidthF(PKVTSTREAM s, FLOATL width) { return KvtPacket<4>(KvtLineWidthF, 4).f32(width).write(s); }

BOOL kvt_setlinecap(PKVTSTREAM s, ULONG engineCap) {
  return KvtPacket<1>(KvtLineCap, 1).u8(engineCap < std::size(kCaps) ? kCaps[engineCap] : 1).write(s);
}

BOOL kvt_setlinejoin(PKVTSTREAM s, ULONG engineJoin) {
  return KvtPacket<1>(KvtLineJoin, 1).u8(engineJoin < std::size(kJoins) ? kJoins[engineJoin] : 1).write(s);
}

// The field is one byte, so the limit is clamped before the cast: 300 becomes 255 and -5 becomes
// 0, where a bare cast would give 44 and 251.
BOOL kvt_setlinemiter(PKVTSTREAM s, LONG limit) {
  const LONG clamped = limit < 0 ? 0 : (limit > kMiterLimitMax ? kMiterLimitMax : limit);
  return KvtPacket<1>(KvtLineMiter, 1).u8(static_cast<BYTE>(clamped)).write(s);
}

BOOL kvt_setlinemiterF(PKVTSTREAM s, FLOATL limit) { return KvtPacket<4>(KvtLineMiterF, 4).f32(limit).write(s); }

// A missing or empty length list means a solid line, padded with zeros to the same 8-byte header.
// Otherwise n 16-bit lengths follow it, and the one-byte count limits n to 255.
BOOL kvt_setlinestyle(PKVTSTREAM s, DWORD flags, LONG phase, const LONG* lengths, DWORD n) {
  if (lengths == nullptr || n == 0) return KvtPacket<8>(KvtLineStyle, 8).u8(kSolidStyle).zeros(7).write(s);
  if (n > 0xFF) return FALSE;
  const LONG u = StyleUnit(s, flags);
  const bool gap = (flags & kLineStartGap) != 0;
  KvtPacket<8> p(KvtLineStyle, 8 + 2 * n);
  // For a style that starts with a gap, the last length moves to the front and the phase skips
  // over it: lengths 3, 5 with phase 0 go out as 5, 3 with phase 5, so the line opens with the gap
  // of 3. Phase and lengths are scaled by the same unit to stay in step.
  p.u8(kDashList).i16((gap ? lengths[n - 1] + phase : phase) * u).u8(static_cast<BYTE>(n)).u32(8);
  BOOL ok = p.write(s);
  for (DWORD i = 0; i < n && ok; ++i) {
    const LONG length = (gap ? lengths[(i + n - 1) % n] : lengths[i]) * u;
    ok = PutI16(s, length);
  }
  return ok;
}

// Same field order and gap rotation as the integer form, with 4-byte phase and lengths, but
// without the StyleUnit factor: the values go out as given.
BOOL kvt_setlinestyleF(PKVTSTREAM s, DWORD flags, FLOATL phase, const FLOATL* lengths, DWORD n) {
  if (lengths == nullptr || n == 0) return KvtPacket<10>(KvtLineStyleF, 10).u8(kSolidStyle).zeros(9).write(s);
  if (n > 0xFF) return FALSE;
  const bool gap = (flags & kLineStartGap) != 0;
  KvtPacket<10> p(KvtLineStyleF, 10 + 4 * n);
  p.u8(kDashList).f32(gap ? lengths[n - 1] + phase : phase).u8(static_cast<BYTE>(n)).u32(10);
  BOOL ok = p.write(s);
  for (DWORD i = 0; i < n && ok; ++i) ok = PutF32(s, gap ? lengths[(i + n - 1) % n] : lengths[i]);
  return ok;
}

BOOL kvt_setfillmode(PKVTSTREAM s, ULONG engineMode) {
  return KvtPacket<1>(KvtFillMode, 1).u8(engineMode == 1 ? 1 : 2).write(s);
}

BOOL kvt_setdrawmode(PKVTSTREAM s, BYTE drawMode) { return KvtPacket<1>(KvtDrawMode, 1).u8(drawMode).write(s); }

BOOL kvt_setropmode(PKVTSTREAM s, BYTE kind, DWORD value) {
  return KvtPacket<5>(KvtRopMode, 5).u8(kind).u32(value).write(s);
}

BOOL kvt_setsolidcolor(PKVTSTREAM s, BYTE use, BYTE target, ULONG color) {
  KvtPacket<7> p(KvtSolidColor, 7);
  p.u8(use).u8(target);
  return Triple(p, color).u8(0).write(s);
}

BOOL kvt_setbackcolor(PKVTSTREAM s, BYTE target, BYTE backgroundMode, ULONG color) {
  KvtPacket<7> p(KvtBackColor, 7);
  p.u8(target).u8(backgroundMode);
  return Triple(p, color).u8(0).write(s);
}

BOOL kvt_sethatchpattern(PKVTSTREAM s, POINTL origin, BYTE target, ULONG color, ULONG engineHatch) {
  KvtPacket<11> p(KvtHatchPattern, 11);
  p.i16(origin.x).i16(origin.y).u8(target);
  return Triple(p, color).u8(0).u8(HatchStyle(engineHatch)).write(s);
}

BOOL kvt_sethatchpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, ULONG color, ULONG engineHatch) {
  KvtPacket<15> p(KvtHatchPatternF, 15);
  p.f32(x).f32(y).u8(target);
  return Triple(p, color).u8(0).u8(HatchStyle(engineHatch)).write(s);
}

// The integer origin passes through FLOATL and is cast back in MaskPattern, which is exact for the
// 16-bit range the command carries.
BOOL kvt_setmaskpattern(PKVTSTREAM s, POINTL origin, BYTE target, ULONG color, const KvtBrushBits& brush) {
  return MaskPattern(s, FALSE, static_cast<FLOATL>(origin.x), static_cast<FLOATL>(origin.y), target, color, brush);
}

BOOL kvt_setmaskpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, ULONG color, const KvtBrushBits& brush) {
  return MaskPattern(s, TRUE, x, y, target, color, brush);
}

BOOL kvt_setrasterpattern(PKVTSTREAM s, POINTL origin, BYTE target, const KvtBrushBits& brush) {
  return RasterPattern(s, FALSE, static_cast<FLOATL>(origin.x), static_cast<FLOATL>(origin.y), target, brush);
}

BOOL kvt_setrasterpatternF(PKVTSTREAM s, FLOATL x, FLOATL y, BYTE target, const KvtBrushBits& brush) {
  return RasterPattern(s, TRUE, x, y, target, brush);
}

}  // namespace kvt::stream
