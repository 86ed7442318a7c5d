/*
 * Carries out the engine's bitmap, path and brush calls by checking arguments, passing the drawing
 * gate and handing over to the image, path or brush code. Arguments are checked first so that a
 * call refused for them does not open a page. Stretch and copy consult CheckLinkImage before
 * DoSourceCopy draws; path workers end an open image run, set the clip and then draw, so output
 * keeps the order of the calls. Once past the argument checks, path workers report failure as
 * DDI_ERROR and bitmap workers as FALSE.
 */
#include "winnt4.0/render/ddi/drawing_workers.h"

#include "platform/engine/engine_draw.h"
#include "winnt4.0/render/brush/realized_brush.h"
#include "winnt4.0/render/ddi/drawing_gate.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/image/image_blt.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/path/clip.h"
#include "winnt4.0/render/path/path_draw.h"
#include "winnt4.0/render/path/path_shapes.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr ULONG kEraseWhite = 0xFFFFFFFF;

// The path entries answer DDI_ERROR for a failed call: FALSE would ask the engine to draw the path itself.
BOOL PathResult(bool passed) { return passed ? TRUE : static_cast<BOOL>(DDI_ERROR); }

// The device pixels a stroke may touch: its 28.4 bounds widened to whole pixels.
RECTL StrokeBounds(PATHOBJ* path) {
  RECTFX b{};
  PATHOBJ_vGetBounds(path, &b);
  // The shift rounds down, for negative values too, and the added 16 puts the right and bottom
  // edges one pixel past the last one touched: xRight 168 is 10.5 pixels and gives 11, and 160
  // gives 11 as well.
  return RECTL{b.xLeft >> 4, b.yTop >> 4, (b.xRight + 16) >> 4, (b.yBottom + 16) >> 4};
}

// Adds a pixel after the shift: yBottom 47 gives 2 + 1 = 3. Even a flat path therefore gets a
// rectangle that is not empty.
RECTL FillBounds(PATHOBJ* path) {
  RECTFX b{};
  PATHOBJ_vGetBounds(path, &b);
  return RECTL{b.xLeft >> 4, b.yTop >> 4, (b.xRight >> 4) + 1, (b.yBottom >> 4) + 1};
}

// The gate of the path workers, which also ends an open image run.
Pdev* PathGate(SURFOBJ* surface) {
  Pdev* pdev = PassDrawingGate(surface);
  // The gate runs first because SendMergeImage needs a valid PDEV. Held image data has to go out
  // ahead of the path to keep the drawing order.
  if (pdev != nullptr && !SendMergeImage(pdev)) return nullptr;
  return pdev;
}

// Stamps drawn on the physical page keep the clip the printer interface set up.
bool StrokeClip(Pdev* pdev, CLIPOBJ* clip, PATHOBJ* path) {
  if (jobCtrl_isStampDrawMode(pdev)) return true;
  const RECTL bounds = StrokeBounds(path);
  return bDoClipObj(pdev, clip, &bounds) != FALSE;
}

}  // namespace

BOOL DDI_DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop) {
  if (target == nullptr || targetRect == nullptr || target->iType != STYPE_DEVICE) return RefuseMissingArgument();
  Pdev* pdev = PassDrawingGate(target);
  if (pdev == nullptr) return FALSE;
  return Image_DrawROP_pdl(pdev, source, mask, clip, xlate, targetRect, sourcePoint, maskPoint, brush, brushOrigin,
                           rop);
}

BOOL DDI_DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT*, POINTL*, RECTL* targetRect, RECTL* sourceRect, POINTL* maskPoint, ULONG) {
  if (target == nullptr || source == nullptr || targetRect == nullptr || sourceRect == nullptr) return RefuseMissingArgument();
  // Tested before the target type and the gate, so this branch does not open a page through the
  // gate.
  if (source->iType != STYPE_BITMAP) return EngEraseSurface(target, targetRect, kEraseWhite);
  if (target->iType != STYPE_DEVICE) return RefuseMissingArgument();
  Pdev* pdev = PassDrawingGate(target);
  if (pdev == nullptr) return FALSE;
  // The image size is that of the source rectangle, not the printed size: a source 100 wide
  // stretched over 300 passes width 100.
  const LONG width = sourceRect->right - sourceRect->left, height = sourceRect->bottom - sourceRect->top;
  const POINTL from{sourceRect->left, sourceRect->top};
  // Has to run before DoSourceCopy: it is told the operation and size about to be drawn, and FALSE
  // ends the call without drawing.
  if (!CheckLinkImage(pdev, source, targetRect, kOpRop3, kRopSourceCopy, kCallStretch, width, height)) return FALSE;
  return DoSourceCopy(pdev, clip, source, mask, width, height, &from, maskPoint, targetRect, xlate, nullptr, nullptr,
                      kOpRop3, kRopSourceCopy);
}

BOOL DDI_DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourcePoint) {
  if (target == nullptr || source == nullptr || targetRect == nullptr || sourcePoint == nullptr)
    return RefuseMissingArgument();
  if (source->iType != STYPE_BITMAP) return EngEraseSurface(target, targetRect, kEraseWhite);
  if (target->iType != STYPE_DEVICE) return RefuseMissingArgument();
  Pdev* pdev = PassDrawingGate(target);
  if (pdev == nullptr) return FALSE;
  // A copy is one to one, so the source size is taken from the target rectangle and its start from
  // sourcePoint.
  const LONG width = targetRect->right - targetRect->left, height = targetRect->bottom - targetRect->top;
  if (!CheckLinkImage(pdev, source, targetRect, kOpRop3, kRopSourceCopy, kCallCopy, width, height)) return FALSE;
  return DoSourceCopy(pdev, clip, source, nullptr, width, height, sourcePoint, nullptr, targetRect, xlate, nullptr,
                      nullptr, kOpRop3, kRopSourceCopy);
}

BOOL DDI_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  // Only a geometric line needs xform; a cosmetic line may come without one.
  if (surface == nullptr || path == nullptr || line == nullptr || ((line->fl & LA_GEOMETRIC) != 0 && xform == nullptr))
    return RefuseMissingArgument();
  Pdev* pdev = PathGate(surface);
  if (pdev == nullptr) return PathResult(false);
  return PathResult(StrokeClip(pdev, clip, path) && StrokePath_pdl(pdev, path, xform, brush, brushOrigin, line, mix));
}

BOOL DDI_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                     ULONG options) {
  if (surface == nullptr || path == nullptr) return RefuseMissingArgument();
  Pdev* pdev = PathGate(surface);
  if (pdev == nullptr) return PathResult(false);
  const RECTL bounds = FillBounds(path);
  // A clip that IsSelfClip accepts goes to FillPath_pdl while bDoClipObj gets null; otherwise
  // bDoClipObj gets the clip and FillPath_pdl gets null. The clip is handed to one of them, not
  // both.
  CLIPOBJ* selfClip = IsSelfClip(path, clip, &bounds) ? clip : nullptr;
  if (!bDoClipObj(pdev, selfClip != nullptr ? nullptr : clip, &bounds)) return PathResult(false);
  return PathResult(FillPath_pdl(pdev, path, selfClip, brush, brushOrigin, mix, options));
}

BOOL DDI_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                              LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mix, ULONG options) {
  if (surface == nullptr || path == nullptr || line == nullptr || ((line->fl & LA_GEOMETRIC) != 0 && xform == nullptr))
    return RefuseMissingArgument();
  Pdev* pdev = PathGate(surface);
  if (pdev == nullptr) return PathResult(false);
  return PathResult(StrokeClip(pdev, clip, path) &&
                    StrokeAndFillPath_pdl(pdev, path, xform, stroke, line, fill, brushOrigin, mix, options));
}

BOOL DDI_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* xlate, ULONG hatch) {
  // There is no drawing gate here, so realizing a brush does not depend on the job or stream
  // state. The null tests come first because the last one reads target->dhpdev.
  if (brush == nullptr || target == nullptr || pattern == nullptr || xlate == nullptr ||
      !bValidatePDEV(PdevOf(target->dhpdev)))
    return RefuseMissingArgument();
  return RealizeBrush(brush, pattern, xlate, hatch);
}

}  // namespace kvt::render
