// Brush realization: the pattern rows in a form the pattern writers read, with the translation's palette.
#include <cstring>

#include "winnt4.0/render/brush/realized_brush.h"

namespace kvt::render {
namespace {

constexpr uint64_t kMaxBrushBytes = 16u << 20;  // far above any brush an application can make
// Both tables are indexed by the BMF format, 1 to 6. 16- and 32-bit pixels are stored as 24-bit,
// so stride and row copy must both use these widths and not the source's.
constexpr ULONG kStoredBits[] = {0, 1, 4, 8, 24, 24, 24};
constexpr ULONG kStoredFormat[] = {0, BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_24BPP, BMF_24BPP, BMF_24BPP};

// Hatches and 1-bit patterns need two colours even when the translation is not a table.
ULONG PaletteEntries(XLATEOBJ* xlate, bool twoColours) {
  const ULONG table = (xlate->flXlate & XO_TABLE) != 0 && xlate->pulXlate != nullptr ? xlate->cEntries : 0;
  return twoColours && table < 2 ? 2 : table;
}

// Entries past the table, such as those PaletteEntries adds to reach two, are translated by the
// engine instead of being read out of bounds.
ULONG PaletteEntry(XLATEOBJ* xlate, ULONG i) {
  if ((xlate->flXlate & XO_TABLE) != 0 && xlate->pulXlate != nullptr && i < xlate->cEntries) return xlate->pulXlate[i];
  return XLATEOBJ_iXlate(xlate, i);
}

void CopyRow(const BYTE* src, BYTE* dst, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG width) {
  switch (pattern->iBitmapFormat) {
    case BMF_16BPP:
      for (ULONG x = 0; x < width; ++x) {
        // The pixel is read low byte first, translated, and stored as three bytes, again low byte
        // first.
        const ULONG c = XLATEOBJ_iXlate(xlate, static_cast<ULONG>(src[2 * x] | src[2 * x + 1] << 8));
        dst[3 * x] = static_cast<BYTE>(c), dst[3 * x + 1] = static_cast<BYTE>(c >> 8), dst[3 * x + 2] = static_cast<BYTE>(c >> 16);
      }
      break;
    case BMF_32BPP:
      for (ULONG x = 0; x < width; ++x) {
        ULONG v;
        std::memcpy(&v, src + 4 * x, 4);
        const ULONG c = XLATEOBJ_iXlate(xlate, v);
        dst[3 * x] = static_cast<BYTE>(c), dst[3 * x + 1] = static_cast<BYTE>(c >> 8), dst[3 * x + 2] = static_cast<BYTE>(c >> 16);
      }
      break;
    default: {
      // Rounded up to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes. Indexed pixels stay
      // untranslated here because their colours go into the palette.
      const uint64_t bytes = (static_cast<uint64_t>(width) * kStoredBits[pattern->iBitmapFormat] + 7) / 8;
      std::memcpy(dst, src, bytes);
    }
  }
}

}  // namespace

// For a hatch the pattern's bits are not read, but its format is, so pattern must not be null in
// either case.
BOOL RealizeBrush(BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch) {
  const bool isHatch = hatch < kHatchCount;
  const ULONG format = pattern->iBitmapFormat;
  if (!isHatch && (format < BMF_1BPP || format > BMF_32BPP)) return FALSE;
  const LONG w = pattern->sizlBitmap.cx, h = pattern->sizlBitmap.cy;
  if (!isHatch && (w <= 0 || h <= 0 || pattern->pvScan0 == nullptr)) return FALSE;
  // Rows are padded to 32 bits: 5 pixels stored at 24 bits are 120 bits, so 16 bytes. The 64-bit
  // arithmetic keeps a huge pattern from wrapping below the size limit tested further down.
  const uint64_t stride = isHatch ? 0 : (static_cast<uint64_t>(w) * kStoredBits[format] + 31) / 32 * 4;
  const uint64_t bitsSize = stride * (isHatch ? 0 : static_cast<uint64_t>(h));
  const ULONG entries = PaletteEntries(xlate, isHatch || format == BMF_1BPP);
  // An 8 x 8 pattern of 1 bit takes 36 + 32 + 8 = 76 bytes, with its palette at offset 68.
  const uint64_t total = kRealizedBrushHeader + bitsSize + 4ull * entries;
  if (total > kMaxBrushBytes) return FALSE;
  auto* b = static_cast<RealizedBrush*>(BRUSHOBJ_pvAllocRbrush(brush, static_cast<ULONG>(total)));
  if (b == nullptr) return FALSE;
  // Also zeroes the row padding, which CopyRow does not write.
  std::memset(b, 0, static_cast<size_t>(total));
  b->hatch = hatch;
  b->paletteEntries = entries;
  // Header and rows are both multiples of 4 bytes, so the palette is aligned for ULONG access.
  b->paletteOffset = static_cast<ULONG>(kRealizedBrushHeader + bitsSize);
  if (!isHatch) {
    b->width = static_cast<ULONG>(w);
    b->height = static_cast<ULONG>(h);
    b->format = kStoredFormat[format];
    b->flags = pattern->fjBitmap | kBrushTopDown;
    BYTE* bits = reinterpret_cast<BYTE*>(b) + kRealizedBrushHeader;
    for (LONG y = 0; y < h; ++y) {
      // lDelta is negative for bottom-up bitmaps, so the step has to be signed. Starting at
      // pvScan0, the top row, the copy comes out top-down either way, as the flag says.
      const BYTE* src = static_cast<const BYTE*>(pattern->pvScan0) + static_cast<ptrdiff_t>(y) * pattern->lDelta;
      CopyRow(src, bits + y * stride, pattern, xlate, static_cast<ULONG>(w));
    }
  }
  auto* palette = reinterpret_cast<ULONG*>(reinterpret_cast<BYTE*>(b) + b->paletteOffset);
  for (ULONG i = 0; i < entries; ++i) palette[i] = PaletteEntry(xlate, i);
  return TRUE;
}

}  // namespace kvt::render
