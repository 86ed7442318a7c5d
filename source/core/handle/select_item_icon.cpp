/*
 * Turns a device-description icon picture, a DIB that holds an image and its AND mask in one
 * block, into a Windows icon and, for 8-bit images, a palette. ReadIconDib first checks that the
 * header, colour table, image and mask all fit the given size; the offsets computed later depend
 * on that check. The image then becomes a colour bitmap and the mask a monochrome one, and both
 * are joined into the icon. On success the caller owns the icon and the palette.
 */
#include "core/handle/select_item_icon.h"

#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr LONG kLargestSide = 1024;

// DIB rows are padded to 4 bytes: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8. The 64-bit
// product cannot overflow for widths not yet checked.
uint64_t RowBytes(LONG width, WORD bitCount) { return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4; }

// The DIB's header when the block holds it, its colour table, its image and its mask.
bool ReadIconDib(const BYTE* dib, DWORD size, BITMAPINFOHEADER* header) {
  if (dib == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
  std::memcpy(header, dib, sizeof *header);
  const WORD bits = header->biBitCount;
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size || header->biCompression != BI_RGB ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    return false;
  }
  // Stored bottom row first: the mask's rows come first, the image's above them.
  const LONG width = header->biWidth, height = header->biHeight / 2;
  // Negative heights, which mark a DIB stored top row first, are refused here too, since the mask
  // code assumes bottom-up rows.
  if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide) return false;
  // A 32 x 32 icon with 4 bits, a 40-byte header and 16 colours needs 40 + 64 + 512 + 128 = 744
  // bytes.
  const uint64_t need = header->biSize + uint64_t{cdmDIBNumColors(header)} * sizeof(RGBQUAD) +
                        RowBytes(width, bits) * height + RowBytes(width, 1) * height;
  return need <= size;
}

// The DIB's AND mask as a monochrome bitmap: rows turned top row first and packed to 2-byte multiples.
HBITMAP MaskBitmap(const BYTE* maskBits, LONG width, LONG height) {
  const size_t dibStride = static_cast<size_t>(RowBytes(width, 1));
  // CreateBitmap takes rows padded to 2 bytes, not 4: for 33 pixels 6 of the 8 stored bytes are
  // copied. This stride never exceeds the DIB's, so a copy stays within its row.
  const size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
  std::vector<BYTE> rows(stride * height, 0);
  for (LONG y = 0; y < height; ++y) {
    std::memcpy(&rows[static_cast<size_t>(y) * stride], maskBits + static_cast<size_t>(height - 1 - y) * dibStride,
                stride);
  }
  return CreateBitmap(width, height, 1, 1, rows.data());
}

}  // namespace

DWORD cdmDIBNumColors(const BITMAPINFOHEADER* header) {
  if (header == nullptr) return 0;
  // An explicit count wins at every bit depth, so a colour table in a 24-bit or 32-bit DIB is also
  // skipped when the image bits are located.
  if (header->biClrUsed != 0) return header->biClrUsed;
  switch (header->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

HPALETTE cdmDIBCreatePalette(const BYTE* dib, DWORD size) {
  if (dib == nullptr || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib, sizeof header);
  const DWORD count = cdmDIBNumColors(&header);
  // Dividing the space left avoids multiplying a count from the data, which could wrap in 32 bits
  // and pass the test.
  if (count == 0 || header.biSize < sizeof header || header.biSize > size ||
      (size - header.biSize) / sizeof(RGBQUAD) < count) {
    return nullptr;
  }
  std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = kPaletteVersion;
  logical->palNumEntries = static_cast<WORD>(count > 0xFFFF ? 0xFFFF : count);
  const BYTE* table = dib + header.biSize;
  for (DWORD i = 0; i < count && i <= 0xFFFF; ++i) {
    RGBQUAD q;
    std::memcpy(&q, table + i * sizeof q, sizeof q);
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the channels are moved one by one.
    const PALETTEENTRY entry{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry) + i * sizeof entry, &entry, sizeof entry);
  }
  return CreatePalette(logical);
}

BOOL cdmCreateSelectItemIcon(HINSTANCE, const BYTE* dib, DWORD size, HICON* icon, HPALETTE* palette) {
  if (icon != nullptr) *icon = nullptr;
  if (palette != nullptr) *palette = nullptr;
  BITMAPINFOHEADER header;
  if (icon == nullptr || palette == nullptr || !ReadIconDib(dib, size, &header)) return FALSE;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return FALSE;
  HPALETTE made = nullptr, previous = nullptr;
  if (header.biBitCount == 8) {
    made = cdmDIBCreatePalette(dib, size);
    if (made == nullptr) {
      ReleaseDC(nullptr, dc);
      return FALSE;
    }
    previous = SelectPalette(dc, made, FALSE);
    RealizePalette(dc);
  }
  const LONG height = header.biHeight / 2;
  BITMAPINFOHEADER image = header;
  // The stored height counts image and mask rows together; the colour bitmap gets only the image's
  // half.
  image.biHeight = height;
  image.biSizeImage = 0;
  const BYTE* colorBits = dib + header.biSize + cdmDIBNumColors(&header) * sizeof(RGBQUAD);
  const BYTE* maskBits = colorBits + RowBytes(header.biWidth, header.biBitCount) * height;
  HBITMAP color = CreateDIBitmap(dc, &image, CBM_INIT, colorBits, reinterpret_cast<const BITMAPINFO*>(dib),
                                 DIB_RGB_COLORS);
  HBITMAP mask = MaskBitmap(maskBits, header.biWidth, height);
  if (color != nullptr && mask != nullptr) {
    ICONINFO info{TRUE, 0, 0, mask, color};
    *icon = CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies both bitmaps, so these are deleted whether or not it succeeded.
  if (color != nullptr) DeleteObject(color);
  if (mask != nullptr) DeleteObject(mask);
  // The old palette goes back before the DC is released, so that the new one is no longer selected
  // when it is deleted or handed over.
  if (previous != nullptr) SelectPalette(dc, previous, FALSE);
  ReleaseDC(nullptr, dc);
  if (*icon == nullptr) {
    if (made != nullptr) DeleteObject(made);
    return FALSE;
  }
  *palette = made;
  return TRUE;
}
