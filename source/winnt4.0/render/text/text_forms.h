// The choices of the TrueType path: outline or bitmap, glyph memory or direct data, 16-bit or float
// outline points, grey text; and the sizes they are made from.
#pragma once

#include "platform/engine/engine_font.h"
#include "winnt4.0/render/commands/glyph_commands.h"
#include "platform/engine/ddi_types.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {

// One DrvTextOut call: the PDEV, its settings and font state, and the colour and mix of the text.
struct TextCall {
  Pdev* pdev;
  TextSettings settings;
  PdevFonts* fonts;
  ULONG color;  // the foreground's solid colour, -1 when none
  MIX mix;
};

// |(a, b)| rounded up, in 64 bits.
LONGLONG iHipot(LONGLONG a, LONGLONG b);
// The font's em height in device pixels and its point size at the vertical resolution.
LONG EmHeightPixels(FONTOBJ* font);
LONG GetPointSize(FONTOBJ* font, LONG yResolution);
// The PDEV's page matrix: the transform last sent for the page (FF EC or 'A','a'), which the stream
// keeps and the graphics-state reset sets back to identity.
const FLOATOBJ* PageMatrix(const Pdev* pdev);
// An em height of e pixels on the physical page in points: e through both rows of the page matrix,
// the smaller result, rounded.
LONG PhysicalPoints(LONG emPixels, const FLOATOBJ pageMatrix[6]);
LONG GetPhysicalPoint(const TextCall& call, FONTOBJ* font);
// Whether the page matrix takes a device pixel to other than 1/72 inch at these resolutions.
BOOL IsScaledPage(const FLOATOBJ pageMatrix[6], LONG xResolution, LONG yResolution);

BOOL IsScale(const TextCall& call);
BOOL IsDrawOutline(const TextCall& call, FONTOBJ* font);
BOOL IsFontStreamPrinter(const TextCall& call, FONTOBJ* font);
BOOL IsFIX16Outline(const TextCall& call, FONTOBJ* font);
// Whether the font's glyphs may be grey (the point count is checked per glyph by the writer).
BOOL IsTextGrayFlag(const TextCall& call, FONTOBJ* font);
stream::KvtOutlineOptions OutlineOptions(const TextCall& call, FONTOBJ* font);

// The TrueType path for a run of glyphs; chars may be null (glyph-index text).
BOOL DrawGDITT(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count, const WCHAR* chars);
BOOL DrawGDIDirectData(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count);
BOOL DrawGDIFontStream(const TextCall& call, FONTOBJ* font, const GLYPHPOS* positions, ULONG count,
                       const WCHAR* chars);

}  // namespace kvt::render
