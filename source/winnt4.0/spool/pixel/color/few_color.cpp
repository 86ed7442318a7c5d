/*
 * Counts the distinct colours of an image and gives up once there are more than a small limit.
 * After fewColor_init, the DIB walk unpacks each row by its bit depth, turns palette indexes into
 * colour values and hands them to fewColor_countColorsOnPixel, which compares them with the stored
 * ones. All steps share the record: counting drops to 0 when the limit is passed, and the loops
 * test it to stop early. Records can be merged, and the final count is packed into a colour-mode
 * value.
 */
#include "winnt4.0/spool/pixel/color/few_color.h"

#include <algorithm>

namespace {

constexpr DWORD kColorModeColor = 2;

// Giving up shows in the count itself, which then stays one above the limit; a count equal to the
// limit still means that every colour is known.
bool GaveUp(const FewColorInfo* info) { return info->count > std::min(info->limit, kFewColorMaxLimit); }

// The colour value of a palette entry or a pixel: a B, G, R triple, or a gray byte repeated.
DWORD ColorAt(const BYTE* p, BOOL colorPalette) {
  // Bytes 0x10, 0x20, 0x30 become 0x102030. Gray 0xFF becomes 0xFFFFFF, so the white rule applies
  // to gray data as well.
  return colorPalette ? (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2] : DWORD(p[0]) * 0x010101u;
}

struct Palette {
  const BYTE* entries;
  DWORD count;
  BOOL color;
  // The index is tested before entries is touched, so a short palette is not read past its end.
  DWORD At(DWORD index) const { return index < count ? ColorAt(entries + index * (color ? 3 : 1), color) : 0; }
};

int fewColor_countColorsInScanLine1Bit(FewColorInfo* info, const BYTE* row, DWORD width, const Palette& pal) {
  // Only two indexes exist, so each is counted at its first pixel and the row ends once both were
  // met.
  bool met[2] = {};
  for (DWORD x = 0; x < width && !(met[0] && met[1]); ++x) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    const DWORD index = (row[x / 8] >> (7 - x % 8)) & 1;
    if (met[index]) continue;
    met[index] = true;
    if (fewColor_countColorsOnPixel(info, pal.At(index)) != 0) return -1;
  }
  return 0;
}

int fewColor_countColorsInScanLine4Bit(FewColorInfo* info, const BYTE* row, DWORD width, const Palette& pal) {
  for (DWORD x = 0; x < width && info->counting; ++x) {
    // Even pixels take the high half: byte 0x3A holds index 3, then index 10.
    const DWORD index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    if (fewColor_countColorsOnPixel(info, pal.At(index)) != 0) return -1;
  }
  return 0;
}

int fewColor_countColorsInScanLine8Bit(FewColorInfo* info, const BYTE* row, DWORD width, const Palette& pal) {
  for (DWORD x = 0; x < width && info->counting; ++x)
    if (fewColor_countColorsOnPixel(info, pal.At(row[x])) != 0) return -1;
  return 0;
}

int fewColor_countColorsInBmpPixelOrder(FewColorInfo* info, const BYTE* row, DWORD width, BOOL colorPalette) {
  const DWORD step = colorPalette ? 3 : 1;
  for (DWORD x = 0; x < width && info->counting; ++x)
    if (fewColor_countColorsOnPixel(info, ColorAt(row + x * step, colorPalette)) != 0) return -1;
  return 0;
}

}  // namespace

int fewColor_init(FewColorInfo* info, DWORD counting, WORD limit, DWORD whiteRule) {
  if (info == nullptr || limit > kFewColorMaxLimit) return -1;
  info->counting = counting;
  info->count = 0;
  info->limit = limit;
  info->whiteRule = whiteRule;
  for (DWORD& slot : info->slots) slot = kFewColorWhite;
  return 0;
}

void fewColor_giveup(FewColorInfo* info) {
  if (info != nullptr) info->counting = 0;
}

int fewColor_countColorsOnPixel(FewColorInfo* info, DWORD color) {
  if (info == nullptr) return -1;
  if (!info->counting) return 0;
  if (info->whiteRule == 0 && color == kFewColorWhite) return 0;
  if (info->whiteRule > 1) return -1;
  if (GaveUp(info)) return 0;
  for (WORD i = 0; i < info->count; ++i)
    if (info->slots[i] == color) return 0;
  // The count is raised before the test, so the colour that passes the limit is counted but not
  // stored. With limit 3 the fourth colour leaves count 4, counting 0 and three slots filled.
  ++info->count;
  if (GaveUp(info))
    info->counting = 0;
  else
    info->slots[info->count - 1] = color;
  return 0;
}

int fewColor_countColorsInDIB(FewColorInfo* info, const BYTE* data, DWORD width, DWORD lines, DWORD bits,
                              BOOL colorPalette, const BYTE* palette, DWORD paletteEntries) {
  if (info == nullptr || data == nullptr) return -1;
  if (bits != 24 && palette == nullptr) return -1;
  // Rows are packed to whole bytes with no further padding: 9 pixels take 2 bytes at 1 bit, 5
  // pixels take 3 bytes at 4 bits.
  size_t rowBytes;
  switch (bits) {
    case 1: rowBytes = (static_cast<size_t>(width) + 7) / 8; break;
    case 4: rowBytes = (static_cast<size_t>(width) + 1) / 2; break;
    case 8: rowBytes = width; break;
    case 24: rowBytes = static_cast<size_t>(width) * (colorPalette ? 3 : 1); break;
    default: return -1;
  }
  const Palette pal{palette, paletteEntries, colorPalette};
  for (DWORD y = 0; y < lines && info->counting; ++y) {
    const BYTE* row = data + rowBytes * y;
    int rc;
    switch (bits) {
      case 1: rc = fewColor_countColorsInScanLine1Bit(info, row, width, pal); break;
      case 4: rc = fewColor_countColorsInScanLine4Bit(info, row, width, pal); break;
      case 8: rc = fewColor_countColorsInScanLine8Bit(info, row, width, pal); break;
      default: rc = fewColor_countColorsInBmpPixelOrder(info, row, width, colorPalette); break;
    }
    if (rc != 0) return rc;
  }
  return 0;
}

int fewColor_margeInfo(FewColorInfo* info, const FewColorInfo* other) {
  if (info == nullptr || other == nullptr) return -1;
  // Tested before the loop because a count past the limit is one more than the colours stored, and
  // the loop would read a slot that holds no counted colour.
  if (GaveUp(other)) {
    // The other record no longer knows its colours, so neither can the sum.
    if (info->counting) info->count = static_cast<WORD>(info->limit + 1);
    // With the count already past the limit, GaveUp holds for info too, and a later merge of info
    // passes the state on.
    fewColor_giveup(info);
    return 0;
  }
  for (WORD i = 0; i < other->count && info->counting; ++i)  // count is at most the limit here
    if (fewColor_countColorsOnPixel(info, other->slots[i]) != 0) return -1;
  return 0;
}

// Five colours in colour mode give 5 x 16 + 2 = 82; a null record or one no longer counting leaves
// the mode as it was.
void fewColor_addColorCountBits(const FewColorInfo* info, DWORD colorMode, DWORD* out) {
  if (out == nullptr) return;
  *out = colorMode == kColorModeColor && info != nullptr && info->counting ? info->count * 16u + kColorModeColor : colorMode;
}
