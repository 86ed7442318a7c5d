// The engine's driver interface, as the engine and a graphics driver (kvtrender) share it: the enable
// record and function table, the function indexes, the driver handles and the surface object. Records
// that never leave the process, so they keep native pointers. Objects whose drawing workers are not
// built yet stay opaque here.
#pragma once

#include "platform/engine/engine.h"
#include "platform/win/types.h"

KVT_DECLARE_HANDLE(DHPDEV);
KVT_DECLARE_HANDLE(HSURF);
KVT_DECLARE_HANDLE(DHSURF);

using PFN = void (*)();

struct DRVFN {
  ULONG iFunc;
  PFN pfn;
};

struct DRVENABLEDATA {
  ULONG iDriverVersion;
  ULONG c;
  DRVFN* pdrvfn;
};

#define DDI_DRIVER_VERSION_NT4 0x00020000u
#define DDI_ERROR 0xFFFFFFFFu
#define ED_ABORTDOC 1u
#define STYPE_BITMAP 0
#define STYPE_DEVICE 1
#define FO_GLYPHBITS 1

// The engine's function indexes.
enum DdiIndex : ULONG {
  INDEX_DrvEnablePDEV = 0,
  INDEX_DrvCompletePDEV = 1,
  INDEX_DrvDisablePDEV = 2,
  INDEX_DrvEnableSurface = 3,
  INDEX_DrvDisableSurface = 4,
  INDEX_DrvResetPDEV = 7,
  INDEX_DrvRealizeBrush = 12,
  INDEX_DrvStrokePath = 14,
  INDEX_DrvFillPath = 15,
  INDEX_DrvStrokeAndFillPath = 16,
  INDEX_DrvBitBlt = 18,
  INDEX_DrvCopyBits = 19,
  INDEX_DrvStretchBlt = 20,
  INDEX_DrvTextOut = 23,
  INDEX_DrvEscape = 24,
  INDEX_DrvQueryFont = 26,
  INDEX_DrvQueryFontTree = 27,
  INDEX_DrvQueryFontData = 28,
  INDEX_DrvSendPage = 32,
  INDEX_DrvStartPage = 33,
  INDEX_DrvEndDoc = 34,
  INDEX_DrvStartDoc = 35,
  INDEX_DrvGetGlyphMode = 37,
  INDEX_DrvQueryAdvanceWidths = 53,
};

struct SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  PVOID pvBits;
  PVOID pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
};

// Objects of the drawing and font workers; their engine stand-ins come with those workers.
struct CLIPOBJ;
struct XLATEOBJ;
struct BRUSHOBJ;
struct PATHOBJ;
struct XFORMOBJ;
struct LINEATTRS;
struct FONTOBJ;
struct STROBJ;
struct COLORADJUSTMENT;
struct GDIINFO;
struct DEVINFO;
using MIX = ULONG;
using ROP4 = ULONG;
using HGLYPH = ULONG;
