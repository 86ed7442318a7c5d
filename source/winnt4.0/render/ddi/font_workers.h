// Workers of the text and font entries: DrvTextOut passes the drawing gate like every drawing call;
// the font queries answer for the device fonts of the PDEV's model.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

BOOL DDI_DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                    BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix);
PVOID DDI_DrvQueryFont(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG_PTR* id);
PVOID DDI_DrvQueryFontTree(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG mode, ULONG_PTR* id);
LONG DDI_DrvQueryFontData(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, PVOID glyphData, PVOID buffer,
                          ULONG size);
BOOL DDI_DrvQueryAdvanceWidths(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths, ULONG count);
ULONG DDI_DrvGetGlyphMode(DHPDEV pdev, FONTOBJ* font);

}  // namespace kvt::render
