/*
 * Adapts the engine's text and font calls to the driver's own text and font code. The text call
 * refuses missing arguments before it passes on, while the font queries turn the engine's PDEV
 * handle into the driver's PDEV and leave the checks on face and mode to the query functions.
 */
#include "winnt4.0/render/ddi/font_workers.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/ddi/drawing_gate.h"
#include "winnt4.0/render/devfont/font_queries.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_out.h"

namespace kvt::render {

BOOL DDI_DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                    BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL*, MIX mix) {
  if (surface == nullptr || text == nullptr || font == nullptr || foreground == nullptr) return RefuseMissingArgument();
  return TextOut(surface, text, font, clip, extra, opaque, foreground, opaqueBrush, mix);
}

PVOID DDI_DrvQueryFont(DHPDEV pdev, ULONG_PTR, ULONG face, ULONG_PTR* id) {
  // The metrics returned stay in the PDEV's font table, so no id is handed out for them.
  if (id != nullptr) *id = 0;
  return QueryFont(PdevOf(pdev), face);
}

PVOID DDI_DrvQueryFontTree(DHPDEV pdev, ULONG_PTR, ULONG face, ULONG mode, ULONG_PTR* id) {
  if (id != nullptr) *id = 0;
  return QueryFontTree(PdevOf(pdev), face, mode);
}

LONG DDI_DrvQueryFontData(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, PVOID glyphData, PVOID buffer,
                          ULONG size) {
  return QueryFontData(PdevOf(pdev), font, mode, glyph, static_cast<GLYPHDATA*>(glyphData), buffer, size);
}

BOOL DDI_DrvQueryAdvanceWidths(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths, ULONG count) {
  return QueryAdvanceWidths(PdevOf(pdev), font, mode, glyphs, static_cast<USHORT*>(widths), count);
}

// The answer is the same for whichever PDEV or font is asked about.
ULONG DDI_DrvGetGlyphMode(DHPDEV, FONTOBJ*) { return FO_GLYPHBITS; }

}  // namespace kvt::render
