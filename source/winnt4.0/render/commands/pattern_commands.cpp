// The brush of an image drawn with a raster operation that uses one.
#include <iterator>

#include "winnt4.0/render/commands/engine_object_commands.h"

namespace kvt::stream {
namespace {

// Sends a brush as a hatch, mask or raster pattern command. A solid colour is handled first,
// because it needs no realized brush; otherwise the realized brush decides by hatch index, size
// and bitmap format. An origin that passes CheckPointlParam uses the integer commands, any other
// the float ones.
constexpr ULONG kSolidHatch = 6;  // any index past the hatches writes the solid style
// Bits per pixel by bitmap format number; formats with 0 or past the end yield 0 bits and so a
// stride of 0.
constexpr ULONG kStoredBits[] = {0, 1, 4, 8, 0, 24};

}  // namespace

KvtBrushBits BrushBitsOf(const render::RealizedBrush* b) {
  const ULONG bits = b->format < std::size(kStoredBits) ? kStoredBits[b->format] : 0;
  // Rows are padded to 32 bits: 10 pixels at 24 bits are 30 bytes, giving a stride of 32.
  const LONG stride = static_cast<LONG>((static_cast<uint64_t>(b->width) * bits + 31) / 32 * 4);
  return KvtBrushBits{b->width, b->height, bits, render::BrushBits(b), stride,
                      (b->flags & render::kBrushTopDown) != 0, render::BrushPalette(b), b->paletteEntries};
}

BOOL kvt_setpattern(PKVTSTREAM s, BRUSHOBJ* brush, POINTL origin) {
  if (brush == nullptr) return FALSE;
  const bool whole = CheckPointlParam(&origin, 1) != 0;
  const FLOATL x = static_cast<FLOATL>(origin.x), y = static_cast<FLOATL>(origin.y);
  if (brush->iSolidColor != BRUSH_NOT_SOLID) {
    return whole ? kvt_sethatchpattern(s, origin, kTargetBrush, brush->iSolidColor, kSolidHatch)
                 : kvt_sethatchpatternF(s, x, y, kTargetBrush, brush->iSolidColor, kSolidHatch);
  }
  const auto* b = static_cast<const render::RealizedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
  if (b == nullptr) return FALSE;
  const ULONG first = render::BrushColor(b, 0), second = render::BrushColor(b, 1);
  if (b->hatch < render::kHatchCount) {
    // Background before pattern: colour 0 lies behind the hatch lines, which take colour 1.
    if (!kvt_setbackcolor(s, kTargetBrush, 1, first)) return FALSE;
    return whole ? kvt_sethatchpattern(s, origin, kTargetBrush, second, b->hatch)
                 : kvt_sethatchpatternF(s, x, y, kTargetBrush, second, b->hatch);
  }
  // A brush without a bitmap is sent as solid colour 1.
  if (b->width == 0 || b->height == 0) return kvt_sethatchpattern(s, POINTL{0, 0}, kTargetBrush, second, kSolidHatch);
  const KvtBrushBits bits = BrushBitsOf(b);
  if (b->format == BMF_1BPP) {
    // The colours swap roles compared with a hatch: colour 1 is the background and colour 0 goes
    // with the mask.
    if (!kvt_setbackcolor(s, kTargetBrush, 1, second)) return FALSE;
    return whole ? kvt_setmaskpattern(s, origin, kTargetBrush, first, bits)
                 : kvt_setmaskpatternF(s, x, y, kTargetBrush, first, bits);
  }
  return whole ? kvt_setrasterpattern(s, origin, kTargetBrush, bits)
               : kvt_setrasterpatternF(s, x, y, kTargetBrush, bits);
}

}  // namespace kvt::stream
