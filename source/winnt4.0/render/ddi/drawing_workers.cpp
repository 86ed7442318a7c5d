#include "winnt4.0/render/ddi/drawing_workers.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/ddi/drawing_gate.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

BOOL MissingArgument() {
  EngSetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// The path entries answer DDI_ERROR for a failed call: FALSE would ask the engine to draw the path.
BOOL PathResult(bool passed) { return passed ? TRUE : static_cast<BOOL>(DDI_ERROR); }

// Device fonts are not offered yet: the engine uses its own fonts and asks for no font data.
BOOL NoDeviceFonts(DHPDEV handle) {
  EngSetLastError(bValidatePDEV(PdevOf(handle)) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

BOOL DDI_DrvBitBlt(SURFOBJ* target, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL* targetRect, POINTL*, POINTL*,
                   BRUSHOBJ*, POINTL*, ROP4) {
  if (target == nullptr || targetRect == nullptr) return MissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                       RECTL* targetRect, RECTL* sourceRect, POINTL*, ULONG) {
  if (target == nullptr || source == nullptr || targetRect == nullptr || sourceRect == nullptr) return MissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ*, XLATEOBJ*, RECTL* targetRect, POINTL*) {
  if (target == nullptr || source == nullptr || targetRect == nullptr) return MissingArgument();
  if (target->iType != STYPE_DEVICE) return MissingArgument();
  return PassDrawingGate(target) != nullptr;
}

BOOL DDI_DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                    POINTL*, MIX) {
  if (surface == nullptr || text == nullptr || font == nullptr) return MissingArgument();
  return PassDrawingGate(surface) != nullptr;
}

BOOL DDI_DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ* brush, POINTL*, LINEATTRS*,
                       MIX) {
  if (surface == nullptr || path == nullptr || brush == nullptr) return MissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

BOOL DDI_DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, BRUSHOBJ* brush, POINTL*, MIX, ULONG) {
  if (surface == nullptr || path == nullptr || brush == nullptr) return MissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

BOOL DDI_DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ* stroke, LINEATTRS*,
                              BRUSHOBJ* fill, POINTL*, MIX, ULONG) {
  if (surface == nullptr || path == nullptr || stroke == nullptr || fill == nullptr) return MissingArgument();
  return PathResult(PassDrawingGate(surface) != nullptr);
}

// Without realized brushes the engine hands solid colours only, which the path writers take directly.
BOOL DDI_DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  if (brush == nullptr || target == nullptr) return MissingArgument();
  return FALSE;
}

PVOID DDI_DrvQueryFont(DHPDEV pdev, ULONG_PTR, ULONG, ULONG_PTR*) {
  NoDeviceFonts(pdev);
  return nullptr;
}

PVOID DDI_DrvQueryFontTree(DHPDEV pdev, ULONG_PTR, ULONG, ULONG, ULONG_PTR*) {
  NoDeviceFonts(pdev);
  return nullptr;
}

LONG DDI_DrvQueryFontData(DHPDEV pdev, FONTOBJ*, ULONG, HGLYPH, PVOID, PVOID, ULONG) {
  NoDeviceFonts(pdev);
  return -1;
}

BOOL DDI_DrvQueryAdvanceWidths(DHPDEV pdev, FONTOBJ*, ULONG, HGLYPH*, PVOID, ULONG) { return NoDeviceFonts(pdev); }

ULONG DDI_DrvGetGlyphMode(DHPDEV, FONTOBJ*) { return FO_GLYPHBITS; }

}  // namespace kvt::render
