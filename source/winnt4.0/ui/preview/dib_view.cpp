/*
 * Vets a DIB in raw bytes and hands out pointers into those same bytes, which must outlive the
 * view. CheckDib tests the header fields before computing with them, takes the table length from
 * ColorCount and then requires header, table and rows to fit in the size.
 */
#include "dib_view.h"

#include <cstdint>

namespace kvt::preview {
namespace {

bool KnownBitCount(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// Entries of the colour table: colours-used, else all of a palette format, none above 8 bits.
std::optional<DWORD> ColorCount(const BITMAPINFOHEADER& header) {
  const WORD bits = header.biBitCount;
  // Above 8 bits a table is optional, yet its entries still shift the pixels and must be counted.
  if (bits > 8) return header.biClrUsed <= 256 ? std::optional<DWORD>(header.biClrUsed) : std::nullopt;
  const DWORD all = 1u << bits;
  if (header.biClrUsed > all) return std::nullopt;
  return header.biClrUsed != 0 ? header.biClrUsed : all;
}

}  // namespace

std::optional<DibView> CheckDib(const void* data, std::size_t size) {
  if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(data);
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size) return std::nullopt;
  if (header->biWidth <= 0 || header->biWidth > kMaxDibSide) return std::nullopt;
  // A negative height marks a top-down DIB and is refused here.
  if (header->biHeight <= 0 || header->biHeight > kMaxDibSide) return std::nullopt;
  if (header->biPlanes != 1 || !KnownBitCount(header->biBitCount) || header->biCompression != BI_RGB) {
    return std::nullopt;
  }
  const auto colors = ColorCount(*header);
  if (!colors) return std::nullopt;
  const std::uint64_t table = std::uint64_t{*colors} * sizeof(RGBQUAD);
  // Rows round up to 32 bits: 10 pixels of 4 bits make 40 bits, so 8 bytes.
  const std::uint64_t stride = (std::uint64_t(header->biWidth) * header->biBitCount + 31) / 32 * 4;
  const std::uint64_t rows = stride * std::uint64_t(header->biHeight);
  if (std::uint64_t{header->biSize} + table + rows > size) return std::nullopt;
  const auto* bytes = static_cast<const BYTE*>(data);
  return DibView{header, static_cast<const BITMAPINFO*>(data), *colors, bytes + header->biSize + table};
}

bool UsesSharedPalette(const DibView& dib) {
  return dib.header->biClrUsed == 256 || (dib.header->biClrUsed == 0 && dib.header->biBitCount == 8);
}

}  // namespace kvt::preview
