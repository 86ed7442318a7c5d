/*
 * Reads icon group directories and packed bitmaps out of resource bytes. ParseGroupIcon copies the
 * directory entries, while ParseDib fills a view whose pointers lead into the caller's data, which
 * must therefore outlive it. ParseDib walks the layout in order: header, colour masks, colour
 * table, bits and, for icons, the mask. Each part's size comes from header fields checked earlier
 * and is tested against the range before a pointer to it is stored.
 */
#include "platform/res/image_resource.h"

#include "platform/res/byte_reader.h"

#include <cstring>

namespace kvt::res {
namespace {

constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr WORD kIconGroupType = 1;
constexpr DWORD kInfoHeaderSize = 40;
constexpr LONG kLargestSide = 32768;
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, which round up to 8
// units, or 32 bytes.
size_t RowBytes(LONG width, WORD bitCount) {
  return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

bool KnownBitCount(WORD bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace

bool ParseGroupIcon(const void* data, size_t size, std::vector<GroupIconEntry>& entries) {
  entries.clear();
  if (data == nullptr) return false;
  const ByteReader in(static_cast<const BYTE*>(data), size);
  WORD reserved = 0;
  WORD type = 0;
  WORD count = 0;
  if (!in.U16(0, reserved) || !in.U16(2, type) || !in.U16(4, count)) return false;
  if (reserved != 0 || type != kIconGroupType || count == 0) return false;  // a group without images is damaged
  // This one check covers the whole directory, so the reads in the loop cannot fail and their
  // results are ignored. Two entries need 6 + 28 = 34 bytes, the second starting at 20.
  if (!in.Holds(kGroupHeaderSize, static_cast<size_t>(count) * kGroupEntrySize)) return false;
  for (WORD i = 0; i < count; ++i) {
    const size_t at = kGroupHeaderSize + i * kGroupEntrySize;
    GroupIconEntry entry;
    in.U8(at, entry.width);
    in.U8(at + 1, entry.height);
    in.U8(at + 2, entry.colorCount);
    in.U16(at + 4, entry.planes);
    in.U16(at + 6, entry.bitCount);
    in.U32(at + 8, entry.bytesInResource);
    in.U16(at + 12, entry.id);
    entries.push_back(entry);
  }
  return true;
}

// The view is meaningful only when the result is true, as fields are filled while the checks are
// still running.
bool ParseDib(const void* data, size_t size, bool iconImage, DibView& dib) {
  dib = DibView{};
  if (data == nullptr) return false;
  const ByteReader in(static_cast<const BYTE*>(data), size);
  // A PNG image has no bitmap header, so width, height and the other picture fields stay zero;
  // callers must test png first.
  if (iconImage && in.Holds(0, sizeof(kPngSignature)) && std::memcmp(in.data(), kPngSignature, sizeof(kPngSignature)) == 0) {
    dib.png = true;
    dib.bits = in.data();
    dib.bitsSize = size;
    return true;
  }
  DWORD headerSize = 0;
  LONG width = 0;
  LONG height = 0;
  WORD planes = 0;
  DWORD colorsUsed = 0;
  // At least 40 bytes are known to be present after this, so the fixed header fields below are
  // read without checking each result.
  if (!in.U32(0, headerSize) || headerSize < kInfoHeaderSize || !in.Holds(0, headerSize)) return false;
  in.I32(4, width);
  in.I32(8, height);
  in.U16(12, planes);
  in.U16(14, dib.bitCount);
  in.U32(16, dib.compression);
  in.U32(32, colorsUsed);
  if (planes != 1 || !KnownBitCount(dib.bitCount)) return false;
  // Bounding the height here also keeps the negation below from overflowing.
  if (width <= 0 || width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide) return false;
  dib.topDown = height < 0;
  dib.width = width;
  dib.height = dib.topDown ? -height : height;
  // An icon's height counts picture and mask together: 64 means 32 rows of each, so an odd height
  // cannot be split.
  if (iconImage) {
    if (dib.topDown || dib.height % 2 != 0) return false;
    dib.height /= 2;
  }
  size_t at = headerSize;
  if (dib.compression == BI_BITFIELDS) {
    if (dib.bitCount != 16 && dib.bitCount != 32) return false;
    if (headerSize == kInfoHeaderSize) {
      // A plain header is followed by the three masks; later headers hold them inside.
      if (!in.U32(at, dib.colorMasks[0]) || !in.U32(at + 4, dib.colorMasks[1]) || !in.U32(at + 8, dib.colorMasks[2])) return false;
      at += 12;
    } else {
      in.U32(40, dib.colorMasks[0]);
      in.U32(44, dib.colorMasks[1]);
      in.U32(48, dib.colorMasks[2]);
    }
  } else if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
    if (iconImage || dib.topDown || dib.bitCount != (dib.compression == BI_RLE8 ? 8 : 4)) return false;
  } else if (dib.compression != BI_RGB) {
    return false;
  }
  const DWORD paletteLimit = dib.bitCount <= 8 ? (1u << dib.bitCount) : 0;
  // Zero colours used means a full palette: 256 entries at 8 bits, none above 8 bits. A nonzero
  // count above 8 bits still takes up space before the bits and has to be skipped.
  dib.colorCount = colorsUsed != 0 ? colorsUsed : paletteLimit;
  if (dib.bitCount <= 8 && dib.colorCount > paletteLimit) return false;
  if (!in.Holds(at, static_cast<size_t>(dib.colorCount) * 4)) return false;
  dib.colorTable = dib.colorCount != 0 ? in.data() + at : nullptr;
  at += static_cast<size_t>(dib.colorCount) * 4;
  // The length of run-length data cannot be worked out from the dimensions, so the header's image
  // size is required here.
  if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
    DWORD imageSize = 0;
    in.U32(20, imageSize);
    if (imageSize == 0 || !in.Holds(at, imageSize)) return false;
    dib.bits = in.data() + at;
    dib.bitsSize = imageSize;
    return true;
  }
  dib.stride = RowBytes(dib.width, dib.bitCount);
  dib.bitsSize = dib.stride * static_cast<size_t>(dib.height);
  if (!in.Holds(at, dib.bitsSize)) return false;
  dib.bits = in.data() + at;
  at += dib.bitsSize;
  // The mask follows the colour bits with a row size of its own. A 32 by 32 icon at 4 bits has
  // 16-byte rows and 512 bytes of bits, then 4-byte rows and 128 bytes of mask.
  if (iconImage) {
    dib.andMaskSize = RowBytes(dib.width, 1) * static_cast<size_t>(dib.height);
    if (!in.Holds(at, dib.andMaskSize)) return false;
    dib.andMask = in.data() + at;
  }
  return true;
}

}  // namespace kvt::res
