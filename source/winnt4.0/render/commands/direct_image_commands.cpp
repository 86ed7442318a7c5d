/*
 * Writes the header of an already coded image and then passes its bytes through unchanged.
 * kvtc_beginimage announces the full length up front and sends the palette, if there is one; the
 * caller then delivers the rest through kvtc_drawscanline. Nothing here counts those pieces, so
 * the caller must make them add up to the announced sizes.
 */
#include "winnt4.0/render/commands/direct_image_commands.h"

#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

constexpr DWORD kFixed = 74;
constexpr BYTE kPresent = 2;
constexpr BYTE kAbsent = 1;
constexpr BYTE kModelIndexed = 11;
constexpr DWORD kMaxPiece = 0xFFFF;

bool DirectImageCommandsRefused(BYTE model) { return model == 8 || model == 9 || model == 10; }

}  // namespace

INT kvtc_beginimage(PKVTSTREAM s, const KvtDirectImageHeader& h) {
  if (DirectImageCommandsRefused(h.colorModel)) return -1;
  const bool indexed = h.colorModel == kModelIndexed;
  if (indexed && h.palette == nullptr && h.paletteEntries != 0) return -1;
  const DWORD p = indexed ? 3u * h.paletteEntries : 0;
  // Summed in 64 bits so that a total beyond the 32-bit length field is refused instead of
  // wrapping.
  const uint64_t total = uint64_t{kFixed} + h.maskBytes + p + h.imageBytes;
  if (total > 0xFFFFFFFFull) return -1;
  KvtPacket<kFixed> packet(KvtImageF, static_cast<DWORD>(total));
  packet.f32(static_cast<FLOATL>(h.x)).f32(static_cast<FLOATL>(h.y));
  for (double v : h.matrix) packet.f32(static_cast<FLOATL>(v));
  packet.u16(h.width).u16(h.height);
  packet.u8(h.maskBytes != 0 ? kPresent : kAbsent).u8(0).u32(h.maskBytes);
  packet.u8(kPresent).u8(h.colorModel).u8(indexed ? 8 : 0);
  // Offsets count from the start of the payload: with 16 palette entries and no mask, the palette
  // lies at 74 and the image at 74 + 48 = 122.
  packet.u16(indexed ? h.paletteEntries : 0).u16(static_cast<WORD>(p)).u32(indexed ? h.maskBytes + kFixed : 0);
  packet.u8(1).u8(h.bitsPerComponent).u8(h.compression).u32(h.imageBytes);
  packet.u32(h.maskBytes != 0 ? kFixed : 0).u32(p + h.maskBytes + kFixed).u16(h.requestedMethod);
  packet.u32(0);  // the rotation flag (its u32 also fills the closing zero word)
  if (!packet.write(s)) return -1;
  if (p != 0 && !pswrite(s, h.palette, p)) return -1;
  return 0;
}

INT kvtc_drawscanline(PKVTSTREAM s, const BYTE* bytes, DWORD count) {
  // A longer piece is refused whole rather than cut.
  if ((bytes == nullptr && count != 0) || count > kMaxPiece) return -1;
  return count == 0 || pswrite(s, bytes, count) ? 0 : -1;
}

}  // namespace kvt::stream
