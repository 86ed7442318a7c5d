/*
 * Writes the colour state of a drawing call to the command stream: the mix, then a solid colour,
 * hatch, mask or raster pattern for the pen or brush. SetObjectColor has the engine realize a
 * brush that is not solid and picks the command from the realization's hatch and format. For
 * see-through stamps it hands solid colours to SetStampColor, which writes a dither mask in the
 * stamp colour instead. Commands written before a failure stay in the stream.
 */
#include "winnt4.0/render/brush/object_color.h"

#include "winnt4.0/render/brush/realized_brush.h"
#include "winnt4.0/render/brush/rop_tables.h"
#include "winnt4.0/render/commands/engine_object_commands.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/drawing/devmode_value.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

constexpr BYTE kOpaque = 1;
constexpr BYTE kTransparent = 2;
constexpr BYTE kKindMix = 1;
constexpr BYTE kUseGraphics = 1;
constexpr ULONG kMixNop = 11;  // a background that leaves the page unchanged
constexpr ULONG kStampSide = 8;
// Set bits give the coverage of the 64 pixels: 0xAA on every other row makes 16 (25%), four bits
// in each row make 32 (50%), and six bits in each row of the last table make 48 (75%).
constexpr BYTE kStampRows25[kStampSide] = {0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00};
constexpr BYTE kStampRows50[kStampSide] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr BYTE kStampRows75[kStampSide] = {0xBB, 0xBB, 0xEE, 0xEE, 0xBB, 0xBB, 0xEE, 0xEE};

// Levels other than 25 and 50 get the 75 rows.
const BYTE* StampRows(ULONG level) {
  return level == kStampSeeThrough25 ? kStampRows25 : level == kStampSeeThrough50 ? kStampRows50 : kStampRows75;
}

// The stamp colour item holds red in its third byte: reversed into the palette's byte order.
ULONG StampColor(Pdev* pdev) {
  const DWORD c = DevmodeNumber(pdev, kItemStampColor);
  // For example, 0x00FF8040 becomes 0x004080FF.
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

}  // namespace

bool StampSeeThrough(Pdev* pdev) { return jobCtrl_isStampDrawMode(pdev) && pdev->jobInfo.stampTransparent != 0; }

BOOL SetStampColor(Pdev* pdev, BYTE target, ULONG level) {
  KvtStream* s = &pdev->stream;
  const ULONG color = StampColor(pdev);
  // The see-through pattern: one byte per row in a brush of rows padded to 32 bits.
  BYTE rows[kStampSide * 4] = {};
  for (ULONG y = 0; y < kStampSide; ++y) rows[4 * y] = StampRows(level)[y];
  const KvtBrushBits bits{kStampSide, kStampSide, 1, rows, 4, TRUE, nullptr, 0};
  // The transparent background leaves the mask's clear bits unpainted, so the page shows through
  // them.
  return kvt_setmaskpattern(s, POINTL{0, 0}, target, color, bits) && kvt_setbackcolor(s, target, kTransparent, color);
}

BOOL SetObjectColor(Pdev* pdev, BYTE target, const POINTL* origin, BRUSHOBJ* brush, ROP4 rop4) {
  KvtStream* s = &pdev->stream;
  const ULONG mix = Rop4ToMix(rop4);
  const BYTE foreground = static_cast<BYTE>(mix & 0xFF);
  // The mix holds the foreground in its low byte and the background in the next: 0x0B0D gives
  // foreground 13 and background 11, which is kMixNop and so transparent.
  const BYTE background = (mix >> 8 & 0xFF) == kMixNop ? kTransparent : kOpaque;
  const POINTL at = origin != nullptr ? *origin : POINTL{0, 0};
  const RealizedBrush* realized = nullptr;
  if (brush != nullptr && brush->iSolidColor == BRUSH_NOT_SOLID) {
    realized = static_cast<const RealizedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
    // Tested before the first write, so a brush that cannot be realized leaves the stream
    // unchanged.
    if (realized == nullptr) return FALSE;
  }
  if (!kvt_setropmode(s, kKindMix, foreground)) return FALSE;
  // An origin that passes CheckPointlParam uses the integer commands; otherwise the F variants
  // take it as floats.
  const bool whole = CheckPointlParam(&at, 1) != 0;
  const FLOATL x = static_cast<FLOATL>(at.x), y = static_cast<FLOATL>(at.y);
  if (realized == nullptr) {
    if (StampSeeThrough(pdev)) return SetStampColor(pdev, target, kStampSeeThrough75);
    // A null brush writes only the mix and still succeeds.
    return brush == nullptr || kvt_setsolidcolor(s, kUseGraphics, target, brush->iSolidColor);
  }
  const ULONG first = BrushColor(realized, 0), second = BrushColor(realized, 1);
  // Hatches take entry 0 as background and entry 1 for the lines. The 1-bit patterns below use
  // them the other way round, so the two branches cannot share this code.
  if (realized->hatch < kHatchCount) {
    if (!kvt_setbackcolor(s, target, background, first)) return FALSE;
    return whole ? kvt_sethatchpattern(s, at, target, second, realized->hatch)
                 : kvt_sethatchpatternF(s, x, y, target, second, realized->hatch);
  }
  const KvtBrushBits bits = BrushBitsOf(realized);
  if (realized->format == BMF_1BPP) {
    if (!kvt_setbackcolor(s, target, background, second)) return FALSE;
    if (!Check2Byte(static_cast<LONG>(realized->width)) || !Check2Byte(static_cast<LONG>(realized->height))) return FALSE;
    return whole ? kvt_setmaskpattern(s, at, target, first, bits) : kvt_setmaskpatternF(s, x, y, target, first, bits);
  }
  return whole ? kvt_setrasterpattern(s, at, target, bits) : kvt_setrasterpatternF(s, x, y, target, bits);
}

}  // namespace kvt::render
