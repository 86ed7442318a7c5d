// The engine's font queries for the device fonts of a PDEV: metrics, kerning pairs and glyph set,
// glyph data and maximum extents, advance widths; and the device's default font.
#pragma once

#include "platform/engine/engine_font.h"
#include "platform/engine/ddi_types.h"

struct POINTE {
  FLOATL x;
  FLOATL y;
};

struct FD_DEVICEMETRICS {
  FLONG flRealizedType;
  POINTE pteBase;
  POINTE pteSide;
  LONG lD;
  FIX fxMaxAscender;
  FIX fxMaxDescender;
  POINTL ptlUnderline1;
  POINTL ptlStrikeOut;
  POINTL ptlULThickness;
  POINTL ptlSOThickness;
  ULONG cxMax;
  ULONG cyMax;
  ULONG cjGlyphMax;
  FD_XFORM fdxQuantized;
  LONG lNonLinearExtLeading;
  LONG lNonLinearIntLeading;
  LONG lNonLinearMaxCharWidth;
  LONG lNonLinearAvgCharWidth;
  LONG lMinA;
  LONG lMinC;
  LONG lMinD;
  LONG alReserved[1];
};
static_assert(sizeof(FD_DEVICEMETRICS) == 124);

struct WCRUN {
  WCHAR wcLow;
  USHORT cGlyphs;
  HGLYPH* phg;
};

struct FD_GLYPHSET {
  ULONG cjThis;
  FLONG flAccel;
  ULONG cGlyphsSupported;
  ULONG cRuns;
  WCRUN awcrun[1];
};

#define QFT_KERNPAIRS 2
#define QFT_GLYPHSET 3
#define QFD_GLYPHANDBITMAP 1
#define QFD_MAXEXTENTS 3

namespace kvt::render {

struct Pdev;

// Creates the process-wide glyph set of the system code page (characters 0..255); FALSE without it.
BOOL EnableDriverDeviceFonts();

PVOID QueryFont(Pdev* pdev, ULONG face);
PVOID QueryFontTree(Pdev* pdev, ULONG face, ULONG mode);
LONG QueryFontData(Pdev* pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, GLYPHDATA* glyphData, PVOID buffer,
                   ULONG size);
BOOL QueryAdvanceWidths(Pdev* pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, USHORT* widths, ULONG count);

// The default font of the device information: 1 when the devmode's default font id names a font.
BOOL SetDefaultFont_pdl(Pdev* pdev, LOGFONTW* font);

}  // namespace kvt::render
