// The engine's font and string objects for kvtrender: FONTOBJ over a TrueType face (FreeType with the
// pinned fonts of the system) or over a device font the driver described, STROBJ with its glyph
// positions, glyph bitmaps with byte rows and glyph outlines in 28.4. Engine objects never leave the
// process: natural layout, native pointers. The test surface that makes them is in namespace kvt::engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/engine_fix.h"
#include "platform/engine/engine_ifimetrics.h"
#include "platform/win/types.h"

using FLONG = ULONG;
using HGLYPH = ULONG;
struct PATHOBJ;

// FONTOBJ::flFontType.
#define FO_TYPE_RASTER 0x0001
#define FO_TYPE_DEVICE 0x0002
#define FO_TYPE_TRUETYPE 0x0004
#define FO_SIM_BOLD 0x00002000
#define FO_SIM_ITALIC 0x00004000
#define FO_EM_HEIGHT 0x00008000

// FONTOBJ_cGetGlyphs modes.
#ifndef FO_GLYPHBITS
#define FO_GLYPHBITS 1
#endif
#define FO_PATHOBJ 2

// STROBJ::flAccel.
#define SO_FLAG_DEFAULT_PLACEMENT 0x00000001
#define SO_HORIZONTAL 0x00000002
#define SO_VERTICAL 0x00000004
#define SO_REVERSED 0x00000008
#define SO_ZERO_BEARINGS 0x00000010
#define SO_CHAR_INC_EQUAL_BM_BASE 0x00000020
#define SO_MAXEXT_EQUAL_BM_SIDE 0x00000040
#define SO_GLYPHINDEX_TEXTOUT 0x00000100

struct FONTOBJ {
  ULONG iUniq;
  ULONG iFace;  // the driver's font index for a device font, 0 for an engine font
  ULONG cxMax;  // widest glyph in pixels
  FLONG flFontType;
  ULONG_PTR iTTUniq;
  ULONG_PTR iFile;
  SIZEL sizLogResPpi;
  ULONG ulStyleSize;  // the em height in pixels the application asked for
  PVOID pvConsumer;
  PVOID pvProducer;  // the engine's own state
};

// A glyph bitmap: 1 bit per pixel, rows of (cx + 7) / 8 bytes, top row first. ptlOrigin is the top-left
// pixel relative to the glyph's reference point.
struct GLYPHBITS {
  POINTL ptlOrigin;
  SIZEL sizlBitmap;
  BYTE aj[1];
};

union GLYPHDEF {
  GLYPHBITS* pgb;
  PATHOBJ* ppo;
};

struct GLYPHPOS {
  HGLYPH hg;
  GLYPHDEF* pgdf;
  POINTL ptl;  // the glyph's reference point in device pixels
};

// 28.36 fixed point: the high 32 bits are a 28.4 value.
struct POINTQF {
  LONGLONG x;
  LONGLONG y;
};

struct GLYPHDATA {
  GLYPHDEF gdf;
  HGLYPH hg;
  FIX fxD;  // advance in 28.4
  FIX fxA;
  FIX fxAB;
  FIX fxInkTop;
  FIX fxInkBottom;
  RECTL rclInk;
  POINTQF ptqD;
};

struct STROBJ {
  ULONG cGlyphs;
  FLONG flAccel;
  ULONG ulCharInc;
  RECTL rclBkGround;
  GLYPHPOS* pgp;  // all positions at once, or null: enumerate with STROBJ_bEnum
  LPWSTR pwszOrg;
};

// The notional-to-device transform of a font (row-vector convention, y down on the device).
struct FD_XFORM {
  FLOATL eXX;
  FLOATL eXY;
  FLOATL eYX;
  FLOATL eYY;
};

// A glyph outline as its sub-paths: each piece is a run of points of one kind, in 28.4 device units
// relative to the glyph's reference point (y down).
#define GP_BEGINSUBPATH 0x0001
#define GP_ENDSUBPATH 0x0002
#define GP_CLOSEFIGURE 0x0008
#define GP_BEZIERS 0x0010

struct GLYPHPATHPIECE {
  FLONG flags;
  ULONG count;
  const POINTFIX* pptfx;
};

struct GLYPHOUTLINE {
  ULONG cPieces;
  const GLYPHPATHPIECE* pieces;
};

// Glyph data of the glyphs named by handle: FO_GLYPHBITS gives GLYPHDATA with gdf.pgb set. Answers the
// count delivered (0 for an unknown glyph, a device font or a bad mode). The data stays valid while
// the font object lives.
ULONG FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data);
// The glyph's outline; FALSE for a device font or an unknown glyph. Valid while the font object lives.
BOOL FONTOBJ_bGetGlyphOutline(FONTOBJ* font, HGLYPH glyph, GLYPHOUTLINE** outline);
// The engine metrics of the font: the TrueType face's, or the driver's for a device font.
IFIMETRICS* FONTOBJ_pifi(FONTOBJ* font);
BOOL FONTOBJ_bGetXform(FONTOBJ* font, FD_XFORM* xform);

// Restarts the enumeration of a string's glyph positions.
VOID STROBJ_vEnumStart(STROBJ* text);
// The next batch of positions: TRUE while more batches follow.
BOOL STROBJ_bEnum(STROBJ* text, ULONG* count, GLYPHPOS** positions);

namespace kvt::engine {

// What the application asked for: a face of the system, its em height in device pixels, styles. The
// nearest installed face serves it; the engine simulates bold or italic that face lacks.
struct FontRequest {
  std::u16string face = u"Liberation Sans";
  LONG emHeight = 50;
  bool bold = false;
  bool italic = false;
  BYTE charSet = 1;         // as in LOGFONTW; 1 (DEFAULT_CHARSET): the named face's own
  BYTE pitchAndFamily = 0;  // as in LOGFONTW; what a face not installed is replaced by
  LONG resolution = 600;
  LONG escapement = 0;  // the baseline's angle in tenths of a degree, counter-clockwise on the page
};

// A realized TrueType font; null for a height below 1 or when no pinned face is installed at all.
FONTOBJ* CreateTrueTypeFont(const FontRequest& request);
// A device font of the driver: index iFace of the driver's fonts, metrics from the driver.
FONTOBJ* CreateDeviceFont(ULONG iFace, IFIMETRICS* driverMetrics, LONG emHeight, FLONG simulations,
                          LONG resolution);
VOID DeleteFont(FONTOBJ* font);
// The font file that serves a face and style ("" when no pinned face is installed), and whether bold
// and italic are simulated on it.
std::string FontFileFor(const std::u16string& face, bool bold, bool italic, bool* simulateBold,
                        bool* simulateItalic);

// How the string hands out its positions: all at once, or in batches of `batch` glyphs.
// A device font's advances come from the driver (as the engine asks DrvQueryAdvanceWidths); without
// them the font's average width is used.
struct StringLayout {
  bool allPositions = true;
  ULONG batch = 16;
  bool glyphIndexes = false;  // the text is glyph indexes, not characters
  std::function<FIX(HGLYPH)> deviceAdvance;
};
// A left-to-right string of the font's glyphs starting at the reference point origin.
STROBJ* CreateString(FONTOBJ* font, const std::u16string& text, POINTL origin, const StringLayout& layout);
VOID DeleteString(STROBJ* text);

}  // namespace kvt::engine
