/*
 * Reads a caller's DIB into plain colours. ViewDib checks the header and yields a DibView;
 * DibColors then reads the colour table once through DibTableColor, and ReadDibRow looks pixel
 * values up in the result, row by row. The view points into the caller's BITMAPINFO, which must
 * outlive it, and the functions that take a view do not repeat the header checks.
 */
#include "platform/gdi/gdi_dib.h"

#include "platform/gdi/gdi_format.h"

#include <cstring>
#include <limits>

namespace kvt::gdi {
std::optional<DibView> ViewDib(const BITMAPINFO* info, UINT usage) {
  if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const WORD bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  if (h.biCompression != BI_RGB || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return std::nullopt;
  // The smallest LONG has no positive counterpart, so the negation below would overflow.
  if (h.biHeight == std::numeric_limits<LONG>::min()) return std::nullopt;
  DibView dib;
  dib.info = info;
  dib.width = h.biWidth;
  dib.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  dib.topDown = h.biHeight < 0;
  dib.bitCount = bits;
  dib.usage = usage;
  if (!SizeFits(dib.width, dib.height)) return std::nullopt;
  dib.stride = DibStride(dib.width, bits);
  // Zero means a full table: 4 bits give 16 entries, while biClrUsed 10 gives 10.
  dib.tableCount = bits <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : 1u << bits) : 0;
  if (dib.tableCount > 256) return std::nullopt;
  return dib;
}

DWORD DibTableColor(const DibView& dib, const Palette* palette, DWORD i) {
  if (i >= dib.tableCount) return 0;
  // The table follows the header, whatever its size.
  const BYTE* table = reinterpret_cast<const BYTE*>(dib.info) + dib.info->bmiHeader.biSize;
  if (dib.usage == DIB_PAL_COLORS) {
    WORD index = 0;
    // Copied bytewise because the table need not be aligned for the type.
    std::memcpy(&index, table + i * sizeof(WORD), sizeof index);
    if (palette == nullptr || index >= palette->entries.size()) return 0;
    const PALETTEENTRY& e = palette->entries[index];
    return Rgb(e.peRed, e.peGreen, e.peBlue);
  }
  RGBQUAD q;
  std::memcpy(&q, table + i * sizeof(RGBQUAD), sizeof q);
  return Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

std::vector<DWORD> DibColors(const DibView& dib, const Palette* palette) {
  std::vector<DWORD> colors(dib.tableCount);
  for (DWORD i = 0; i < dib.tableCount; ++i) colors[i] = DibTableColor(dib, palette, i);
  return colors;
}

void ReadDibRow(const DibView& dib, const void* bits, LONG y, const std::vector<DWORD>& colors, DWORD* out) {
  // Bottom-up DIBs store the last row first: with height 10, picture row 0 is stored row 9.
  const LONG stored = dib.topDown ? y : dib.height - 1 - y;
  const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<size_t>(stored) * dib.stride;
  // A short table can leave pixel values without an entry; those read as black.
  auto entry = [&](DWORD i) { return i < colors.size() ? colors[i] : 0; };
  for (LONG x = 0; x < dib.width; ++x) {
    const DWORD v = PackedValue(row, x, dib.bitCount);
    out[x] = dib.bitCount <= 8 ? entry(v) : dib.bitCount == 16 ? RgbOf555(v) : v;
  }
}

}  // namespace kvt::gdi
