// Workers of the image, path and brush entries. Each drawing worker passes the drawing gate, which
// starts the job and the page, then writes the drawing through the image, path and brush code.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

BOOL DDI_DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop);
BOOL DDI_DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT* colorAdjust, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                       POINTL* maskPoint, ULONG mode);
BOOL DDI_DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourcePoint);
BOOL DDI_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* line, MIX mix);
BOOL DDI_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                     ULONG options);
BOOL DDI_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                              LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mix, ULONG options);
BOOL DDI_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                         ULONG hatch);
}  // namespace kvt::render
