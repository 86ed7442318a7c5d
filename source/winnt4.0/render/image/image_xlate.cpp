/*
 * Turns bitmap pixels into 3-byte device colours or into 1-bit rows that mark white. CheckXlateObj
 * examines the translation once per image and returns flags; the row functions use them to replace
 * a lookup per pixel with a byte copy or swap where possible. The flags must therefore come from
 * the same xlate and depth as the rows they are used with.
 */
#include "winnt4.0/render/image/image_xlate.h"

#include <cstring>
#include <iterator>

namespace kvt::render {
namespace {

constexpr ULONG kImageXlateWhite = 0xFFFFFF;
constexpr ULONG kFormatBits[] = {0, 1, 4, 8, 16, 24, 32};

ULONG Pixel(const BYTE* row, ULONG x, ULONG bitsPerPixel) {
  const BYTE* p = row + static_cast<size_t>(x) * (bitsPerPixel / 8);
  switch (bitsPerPixel) {
    case 16:
      return static_cast<ULONG>(p[0] | p[1] << 8);
    case 24:
      return static_cast<ULONG>(p[0] | p[1] << 8 | p[2] << 16);
    // Handles 32 bits; the fourth byte is widened before the shift so that it does not run into
    // the sign bit of an int.
    default:
      return static_cast<ULONG>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<ULONG>(p[3]) << 24);
  }
}

ULONG ImageXlateTableEntry(XLATEOBJ* xlate, ULONG index) {
  if (xlate == nullptr) return index;
  if ((xlate->flXlate & XO_TABLE) != 0 && xlate->pulXlate != nullptr)
    return index < xlate->cEntries ? xlate->pulXlate[index] : 0;
  return XLATEOBJ_iXlate(xlate, index);
}

}  // namespace

ULONG ConvertBpp(ULONG format) { return format < std::size(kFormatBits) ? kFormatBits[format] : 0; }

ULONG CheckXlateObj(XLATEOBJ* xlate, ULONG bitsPerPixel) {
  if (xlate == nullptr || bitsPerPixel <= 8) return 0;
  if (bitsPerPixel == 16) return kXlatePerPixel;
  // Translates each byte lane alone to see where it lands. The last probe must give 0, since a top
  // byte that affected the colour could not be dropped by the shortcuts.
  const ULONG probe[4] = {XLATEOBJ_iXlate(xlate, 0x0000FF), XLATEOBJ_iXlate(xlate, 0x00FF00),
                          XLATEOBJ_iXlate(xlate, 0xFF0000), XLATEOBJ_iXlate(xlate, 0xFF000000)};
  // Colours pass unchanged: a 32-bit row only loses its fourth byte, while a 24-bit row still
  // takes the lookup path.
  if (probe[0] == 0x0000FF && probe[1] == 0x00FF00 && probe[2] == 0xFF0000 && probe[3] == 0)
    return bitsPerPixel == 24 ? kXlatePerPixel : kXlatePerPixel | kXlateCopy32;
  if (probe[0] == 0xFF0000 && probe[1] == 0x00FF00 && probe[2] == 0x0000FF && probe[3] == 0)
    return kXlatePerPixel | kXlateSwapRedBlue;
  return kXlatePerPixel;
}

void XlateColor(const BYTE* source, BYTE* target, XLATEOBJ* xlate, ULONG flags, ULONG bitsPerPixel, ULONG count) {
  const ULONG step = bitsPerPixel / 8;
  // step is 3 or 4, so one loop serves both depths and skips the fourth byte of 32-bit pixels.
  if (bitsPerPixel >= 24 && (flags & kXlateSwapRedBlue) != 0) {
    for (ULONG x = 0; x < count; ++x, source += step, target += 3) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    }
    return;
  }
  if (bitsPerPixel == 32 && (flags & kXlateCopy32) != 0) {
    for (ULONG x = 0; x < count; ++x, source += 4, target += 3) std::memcpy(target, source, 3);
    return;
  }
  for (ULONG x = 0; x < count; ++x, target += 3) {
    const ULONG c = XLATEOBJ_iXlate(xlate, Pixel(source, x, bitsPerPixel));
    target[0] = static_cast<BYTE>(c);
    target[1] = static_cast<BYTE>(c >> 8);
    target[2] = static_cast<BYTE>(c >> 16);
  }
}

void ShiftLeft(const BYTE* source, BYTE* target, ULONG bits, ULONG shift) {
  const ULONG bytes = (bits + 7) / 8;
  // The last source byte is read only when the shifted row reaches into it.
  const ULONG available = (bits + shift + 7) / 8;
  for (ULONG i = 0; i < bytes; ++i) {
    const BYTE next = i + 1 < available ? source[i + 1] : 0;
    // With bits = 14 and shift = 3, byte 1 takes its low 3 bits from the top of source[2]. Bits
    // beyond the requested count in the last byte are not cleared.
    target[i] = static_cast<BYTE>(source[i] << shift | next >> (8 - shift));
  }
}

void XlateColorAndXbppTo1bppForRop184(const BYTE* source, BYTE* target, XLATEOBJ* xlate, ULONG flags,
                                      ULONG bitsPerPixel, ULONG count) {
  // Only white pixels are written below, so all others rely on this clear to be 0.
  std::memset(target, 0, (static_cast<size_t>(count) + 7) / 8);
  for (ULONG x = 0; x < count; ++x) {
    bool white = false;
    if ((flags & kXlatePerPixel) != 0 && bitsPerPixel >= 16) {
      const ULONG raw = Pixel(source, x, bitsPerPixel);
      // White has the same bytes whether red and blue are swapped or copied, so the raw pixel can
      // be compared without a lookup; the mask removes the fourth byte.
      const bool stored = bitsPerPixel >= 24 && (flags & (kXlateSwapRedBlue | kXlateCopy32)) != 0;
      white = ((stored ? raw : XLATEOBJ_iXlate(xlate, raw)) & kImageXlateWhite) == kImageXlateWhite;
    } else if (bitsPerPixel == 4 || bitsPerPixel == 8) {
      const ULONG index = bitsPerPixel == 8 ? source[x] : (x % 2 == 0 ? source[x / 2] >> 4 : source[x / 2] & 0x0F);
      white = ImageXlateTableEntry(xlate, index) == kImageXlateWhite;
    } else if (bitsPerPixel == 24 && (flags & kXlatePerPixel) == 0) {
      white = Pixel(source, x, 24) == kImageXlateWhite;
    }
    // Pixel 10 sets bit 0x20 of byte 1.
    if (white) target[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  }
}

}  // namespace kvt::render
