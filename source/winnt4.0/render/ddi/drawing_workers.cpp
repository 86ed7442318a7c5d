#include "winnt4.0/render/ddi/drawing_workers.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/ddi/drawing_gate.h"

namespace kvt::render {

namespace {

// The path entries answer DDI_ERROR for a failed call: FALSE would ask the engine to draw the path.
BOOL PathResult(bool passed) { return passed ? TRUE : static_cast<BOOL>(DDI_ERROR); }

}  // namespace

BOOL DDI_DrvBitBlt(SURFOBJ* target, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL* targetRect, POINTL*, POINTL*,
                   BRUSHOBJ*, POINTL*, ROP4) {
  if (target == nullptr || targetRect == nullptr) return RefuseMissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                       RECTL* targetRect, RECTL* sourceRect, POINTL*, ULONG) {
  if (target == nullptr || source == nullptr || targetRect == nullptr || sourceRect == nullptr) return RefuseMissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ*, XLATEOBJ*, RECTL* targetRect, POINTL*) {
  if (target == nullptr || source == nullptr || targetRect == nullptr) return RefuseMissingArgument();
  if (target->iType != STYPE_DEVICE) return RefuseMissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ* brush, POINTL*, LINEATTRS*,
                       MIX) {
  if (surface == nullptr || path == nullptr || brush == nullptr) return RefuseMissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

BOOL DDI_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, BRUSHOBJ* brush, POINTL*, MIX, ULONG) {
  if (surface == nullptr || path == nullptr || brush == nullptr) return RefuseMissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

BOOL DDI_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ* stroke, LINEATTRS*,
                              BRUSHOBJ* fill, POINTL*, MIX, ULONG) {
  if (surface == nullptr || path == nullptr || stroke == nullptr || fill == nullptr) return RefuseMissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

// Without realized brushes the engine hands solid colours only, which the path writers take directly.
BOOL DDI_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  if (brush == nullptr || target == nullptr) return RefuseMissingArgument();
  return FALSE;
}

}  // namespace kvt::render
