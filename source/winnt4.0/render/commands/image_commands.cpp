// C family images and image masks: a fixed part, then mask rows, palette and image rows. Scratch rows
// are allocated before the header, so a command is never cut short by a memory failure.
#include <cstring>
#include <memory>
#include <vector>

#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// Writes image and image mask commands in an integer and a float form that differ only in how
// position and matrix are stored. The source is checked first, then the sizes of the parts are
// summed in 64 bits, because the header carries the total length and the offsets before any row is
// produced. After the fixed part come mask rows, palette and image rows, and this order must match
// the offsets. RowReader hands out the rows one at a time, so the image is not gathered in memory.
constexpr BYTE kImageCommandsPresent = 2;
constexpr BYTE kImageCommandsAbsent = 1;
constexpr BYTE kImageCommandsModelIndexed = 11;
constexpr BYTE kModelRgb = 4;
constexpr BYTE kNoCompression = 1;
constexpr WORD kMethodAlla = 8;
constexpr WORD kMethodJpeg = 4;
constexpr ULONG kRotationMinSide = 64;
constexpr DWORD kMaxPaletteEntries = 256;

// Any item other than 1 or 2 asks for no compression.
WORD RequestedMethod(DWORD item) { return item == 1 ? kMethodAlla : item == 2 ? kMethodJpeg : kNoCompression; }

// Reads the rows of a source starting at bit 0, shifting them into a scratch row when the first
// pixel is not on a byte boundary; rows the source makes come as made.
class RowReader {
 public:
  // The row length counts only the wanted pixels, not the bits skipped in front of them. Rows from
  // makeRow are taken to start at bit 0, so no shift is set up for them.
  explicit RowReader(const KvtImageSource& src)
      : src_(src), firstBit_(src.makeRow != nullptr ? 0 : (src.firstPixel * src.bitsPerPixel) % 8),
        bytes_((static_cast<uint64_t>(src.bitsPerPixel) * src.width + 7) / 8) {
    if (firstBit_ != 0) scratch_.resize(bytes_);
  }
  uint64_t bytes() const { return bytes_; }
  // A shifted row lives in the scratch buffer, so the pointer is good only until the next call.
  const BYTE* row(ULONG y) {
    if (src_.makeRow != nullptr) return src_.makeRow(src_.rowContext, y);
    const BYTE* from = src_.rows + static_cast<ptrdiff_t>(y) * src_.stride +
                       (static_cast<uint64_t>(src_.firstPixel) * src_.bitsPerPixel) / 8;
    if (firstBit_ == 0) return from;
    // The last source byte is read only when the shifted row reaches into it.
    const uint64_t available = (firstBit_ + static_cast<uint64_t>(src_.bitsPerPixel) * src_.width + 7) / 8;
    // With 1 bit per pixel, first pixel 3 and width 10, a row is 2 bytes and 13 source bits also
    // span 2 bytes. Output byte 0 joins the low five bits of source byte 0 to the top three of
    // byte 1; output byte 1 takes the rest of byte 1 and zeros, without touching byte 2.
    for (uint64_t i = 0; i < bytes_; ++i) {
      const BYTE next = i + 1 < available ? from[i + 1] : 0;
      scratch_[i] = static_cast<BYTE>((from[i] << firstBit_) | (next >> (8 - firstBit_)));
    }
    return scratch_.data();
  }

 private:
  // Held by reference, so the source has to outlive the reader.
  const KvtImageSource& src_;
  ULONG firstBit_;
  uint64_t bytes_;
  std::vector<BYTE> scratch_;
};

// Width and height are limited to 65535 because the commands store them in 16 bits.
bool ValidSource(const KvtImageSource& src) {
  const ULONG b = src.bitsPerPixel;
  return (src.rows != nullptr || src.makeRow != nullptr) && (b == 1 || b == 2 || b == 4 || b == 8 || b == 24) &&
         src.width <= 0xFFFF && src.height <= 0xFFFF;
}

// Writes the position and matrix. The integer form drops the fraction of each value and uses 2
// bytes where the float form uses 4; for eight values that is the 16 bytes between the fixed sizes
// 58 and 74.
template <size_t N>
void Placement(KvtPacket<N>& p, const KvtPlacement& at, bool floatForm) {
  if (floatForm) {
    p.f32(at.x).f32(at.y);
    for (FLOATL v : at.matrix) p.f32(v);
  } else {
    p.i16(static_cast<LONG>(at.x)).i16(static_cast<LONG>(at.y));
    for (FLOATL v : at.matrix) p.i16(static_cast<LONG>(v));
  }
}

BOOL ImageMask(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& mask, BYTE polarity, bool floatForm) {
  if (!ValidSource(mask) || mask.bitsPerPixel != 1) return FALSE;
  RowReader rows(mask);
  const uint64_t m = rows.bytes() * mask.height;
  const DWORD fixed = floatForm ? 45 : 29;
  // The command length is a 32-bit field that covers the fixed part as well, so the mask may only
  // use what is left.
  if (m > 0xFFFFFFFFull - fixed) return FALSE;
  // The packet is sized for the float form; the integer form fills 29 of the 45 bytes.
  KvtPacket<45> p(floatForm ? KvtImageMaskF : KvtImageMask, static_cast<DWORD>(fixed + m));
  if (floatForm)
    p.f32(at.x).f32(at.y);
  else
    p.i16(static_cast<LONG>(at.x)).i16(static_cast<LONG>(at.y));
  p.u16(static_cast<WORD>(mask.width)).u16(static_cast<WORD>(mask.height)).u8(polarity);
  for (FLOATL v : at.matrix) floatForm ? p.f32(v) : p.i16(static_cast<LONG>(v));
  // Mask size, then its offset: the rows start right behind the fixed part.
  p.u32(static_cast<DWORD>(m)).u32(fixed);
  BOOL ok = p.write(s);
  for (ULONG y = 0; y < mask.height && ok; ++y) ok = pswrite(s, rows.row(y), static_cast<DWORD>(rows.bytes()));
  return ok;
}

BOOL Image(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& image, const KvtImageSource* mask,
           DWORD compressionItem, bool floatForm) {
  if (!ValidSource(image)) return FALSE;
  // The mask must match the image in size, since the image height also drives the loop over the
  // mask rows.
  if (mask != nullptr && (!ValidSource(*mask) || mask->bitsPerPixel != 1 || mask->width != image.width ||
                          mask->height != image.height))
    return FALSE;
  const bool indexed = image.bitsPerPixel <= 8;
  if (indexed && (image.palette == nullptr || image.paletteEntries == 0 || image.paletteEntries > kMaxPaletteEntries))
    return FALSE;
  WORD method = RequestedMethod(compressionItem);
  // Four-bit images are widened to one index per byte when compression is asked for, and the
  // method then becomes kMethodAlla even if item 2 was requested. Without compression they stay
  // packed.
  const bool expand4 = image.bitsPerPixel == 4 && method != kNoCompression;
  if (expand4) method = kMethodAlla;
  const BYTE bitsField = expand4 || image.bitsPerPixel == 24 ? 8 : static_cast<BYTE>(image.bitsPerPixel);
  // Row length from the real bits per pixel: 24 for RGB rows, 8 for expanded 4-bit indexes.
  const ULONG realBits = expand4 ? 8 : image.bitsPerPixel;
  const uint64_t rowBytes = (static_cast<uint64_t>(realBits) * image.width + 7) / 8;
  const uint64_t i = rowBytes * image.height;
  std::unique_ptr<RowReader> maskRows = mask != nullptr ? std::make_unique<RowReader>(*mask) : nullptr;
  const uint64_t m = maskRows ? maskRows->bytes() * image.height : 0;
  const DWORD entries = indexed ? image.paletteEntries : 0;
  const DWORD pal = 3 * entries;
  const DWORD fixed = floatForm ? 74 : 58;
  // A 65535 by 65535 RGB image alone needs almost 13 GB, so the sum is checked in 64 bits before
  // it is narrowed for the header.
  if (fixed + m + pal + i > 0xFFFFFFFFull) return FALSE;
  RowReader imageRows(image);
  std::vector<BYTE> expanded(expand4 ? rowBytes : 0);

  KvtPacket<74> p(floatForm ? KvtImageF : KvtImage, static_cast<DWORD>(fixed + m + pal + i));
  Placement(p, at, floatForm);
  p.u16(static_cast<WORD>(image.width)).u16(static_cast<WORD>(image.height));
  p.u8(mask != nullptr ? kImageCommandsPresent : kImageCommandsAbsent).u8(0).u32(static_cast<DWORD>(m));
  p.u8(kImageCommandsPresent).u8(indexed ? kImageCommandsModelIndexed : kModelRgb).u8(indexed ? 8 : 0);
  // Offsets count from the start of the fixed part. For the integer form with a mask, 256 palette
  // entries and 100 by 50 pixels at 8 bits, the mask takes 13 * 50 = 650 bytes, so the palette is
  // at 58 + 650 = 708 and the image rows at 708 + 768 = 1476.
  p.u16(static_cast<WORD>(entries)).u16(static_cast<WORD>(pal)).u32(indexed ? static_cast<DWORD>(m + fixed) : 0);
  // The rows are sent uncompressed, so this compression byte says none; the requested method
  // travels separately in the last u16 of the offsets line.
  p.u8(1).u8(bitsField).u8(kNoCompression).u32(static_cast<DWORD>(i));
  p.u32(mask != nullptr ? fixed : 0).u32(static_cast<DWORD>(pal + m + fixed)).u16(method);
  // Both sides must exceed 64 pixels and the stored depth must be 8, which leaves out 1-bit, 2-bit
  // and packed 4-bit images.
  const bool rotatable = image.width > kRotationMinSide && image.height > kRotationMinSide && bitsField == 8;
  // The rotation flag's u32 at 54 also fills the zero word at 56: the fixed part ends at 58.
  p.u32(rotatable ? s->pageCtrl.imageRotation : 0);
  BOOL ok = p.write(s);
  for (ULONG y = 0; maskRows && y < image.height && ok; ++y)
    ok = pswrite(s, maskRows->row(y), static_cast<DWORD>(maskRows->bytes()));
  for (DWORD e = 0; e < entries && ok; ++e) {
    const ULONG c = image.palette[e];
    // Palette entries go out lowest byte first, and the top byte of the entry is dropped.
    const BYTE triple[3] = {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
    ok = pswrite(s, triple, 3);
  }
  for (ULONG y = 0; y < image.height && ok; ++y) {
    const BYTE* row = imageRows.row(y);
    if (expand4) {
      // The left pixel is in the high half: a source byte 0xA3 becomes 0x0A, 0x03.
      for (ULONG x = 0; x < image.width; ++x)
        expanded[x] = static_cast<BYTE>(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      row = expanded.data();
    }
    ok = pswrite(s, row, static_cast<DWORD>(rowBytes));
  }
  return ok;
}

}  // namespace

BOOL kvt_drawimagemask(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& mask, BYTE polarity) {
  return ImageMask(s, at, mask, polarity, false);
}

BOOL kvt_drawimagemaskF(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& mask, BYTE polarity) {
  return ImageMask(s, at, mask, polarity, true);
}

BOOL kvt_drawimage(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& image, const KvtImageSource* mask,
                   DWORD compressionItem) {
  return Image(s, at, image, mask, compressionItem, false);
}

BOOL kvt_drawimageF(PKVTSTREAM s, const KvtPlacement& at, const KvtImageSource& image, const KvtImageSource* mask,
                    DWORD compressionItem) {
  return Image(s, at, image, mask, compressionItem, true);
}

}  // namespace kvt::stream
