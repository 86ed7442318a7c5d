// Bit-block calls as stream commands: a filled box, a pattern fill, a 1-bit mask drawn in the brush
// colour, or a colour image.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

// Operation kinds of 'A','L'.
constexpr DWORD kOpMix = 1;
constexpr DWORD kOpRop3 = 2;
constexpr DWORD kOpRop4 = 3;
constexpr DWORD kRopSourceCopy = 0xCC;

BOOL Image_DrawROP_pdl(Pdev* pdev, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* target,
                       POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
// The image of `width` x `height` source pixels from sourcePoint drawn into the target rectangle.
BOOL DoSourceCopy(Pdev* pdev, CLIPOBJ* clip, SURFOBJ* source, SURFOBJ* mask, LONG width, LONG height,
                  const POINTL* sourcePoint, const POINTL* maskPoint, const RECTL* target, XLATEOBJ* xlate,
                  BRUSHOBJ* brush, const POINTL* brushOrigin, DWORD kind, DWORD operation);
// The image can be sent as a 1-bit mask drawn in the brush colour.
BOOL IsRop184(Pdev* pdev, SURFOBJ* source, LONG width, LONG height, const POINTL* sourcePoint, XLATEOBJ* xlate,
              BRUSHOBJ* brush, DWORD kind, DWORD operation);

}  // namespace kvt::render
