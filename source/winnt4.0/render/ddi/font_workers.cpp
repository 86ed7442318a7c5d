#include "winnt4.0/render/ddi/font_workers.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/ddi/drawing_gate.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_out.h"

namespace kvt::render {

namespace {

// Device fonts are not offered yet: the engine uses its own fonts and asks for no font data.
BOOL NoDeviceFonts(DHPDEV handle) {
  EngSetLastError(bValidatePDEV(PdevOf(handle)) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

BOOL DDI_DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                    BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL*, MIX mix) {
  if (surface == nullptr || text == nullptr || font == nullptr || foreground == nullptr) return RefuseMissingArgument();
  return TextOut(surface, text, font, clip, extra, opaque, foreground, opaqueBrush, mix);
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
