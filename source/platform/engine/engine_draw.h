// The engine's drawing objects as a driver sees them: paths, clips, brushes, colour translations,
// line attributes, transforms and engine bitmaps, with the services that read them. Records that
// never leave the process; the engine's private parts live in the stand-in's own files.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_fix.h"
#include "platform/win/types.h"

using FLONG = ULONG;

// Bitmap formats and flags of surfaces.
#define BMF_1BPP 1
#define BMF_4BPP 2
#define BMF_8BPP 3
#define BMF_16BPP 4
#define BMF_24BPP 5
#define BMF_32BPP 6
#define BMF_TOPDOWN 0x0001

// Path records.
#define PO_BEZIERS 0x00000001
#define PO_ELLIPSE 0x00000002
#define PD_BEGINSUBPATH 0x00000001
#define PD_ENDSUBPATH 0x00000002
#define PD_RESETSTYLE 0x00000004
#define PD_CLOSEFIGURE 0x00000008
#define PD_BEZIERS 0x00000010

struct PATHOBJ {
  FLONG fl;
  ULONG cCurves;
};

struct PATHDATA {
  FLONG flags;
  ULONG count;
  POINTFIX* pptfx;
};

// Clip complexity.
#define DC_TRIVIAL 0
#define DC_RECT 1
#define DC_COMPLEX 3

struct CLIPOBJ {
  ULONG iUniq;
  RECTL rclBounds;
  BYTE iDComplexity;
  BYTE iFComplexity;
  BYTE iMode;
  BYTE fjOptions;
};

// A brush whose colour is not solid carries this in iSolidColor.
#define BRUSH_NOT_SOLID 0xFFFFFFFFu

struct BRUSHOBJ {
  ULONG iSolidColor;
  PVOID pvRbrush;
  FLONG flColorType;
};

// Colour translations.
#define XO_TRIVIAL 0x00000001
#define XO_TABLE 0x00000002

struct XLATEOBJ {
  ULONG iUniq;
  FLONG flXlate;
  USHORT iSrcType;
  USHORT iDstType;
  ULONG cEntries;
  ULONG* pulXlate;
};

// Line attributes.
#define LA_GEOMETRIC 0x00000001
#define LA_ALTERNATE 0x00000002
#define LA_STARTGAP 0x00000004
#define JOIN_ROUND 0
#define JOIN_BEVEL 1
#define JOIN_MITER 2
#define ENDCAP_ROUND 0
#define ENDCAP_SQUARE 1
#define ENDCAP_BUTT 2

union FLOAT_LONG {
  FLOATL e;
  LONG l;
};

struct LINEATTRS {
  FLONG fl;
  ULONG iJoin;
  ULONG iEndCap;
  FLOAT_LONG elWidth;
  FLOATL eMiterLimit;
  ULONG cstyle;
  FLOAT_LONG* pstyle;
  FLOAT_LONG elStyleState;
};

// Transforms.
#define GX_IDENTITY 0
#define GX_OFFSET 1
#define GX_SCALE 2
#define GX_GENERAL 3

struct XFORML {
  FLOATL eM11;
  FLOATL eM12;
  FLOATL eM21;
  FLOATL eM22;
  FLOATL eDx;
  FLOATL eDy;
};

struct XFORMOBJ {
  ULONG ulReserved;
};

struct SURFOBJ;

// Paths: building, enumeration and bounds.
PATHOBJ* EngCreatePath();
VOID EngDeletePath(PATHOBJ* path);
BOOL PATHOBJ_bMoveTo(PATHOBJ* path, POINTFIX point);
BOOL PATHOBJ_bPolyLineTo(PATHOBJ* path, const POINTFIX* points, ULONG count);
BOOL PATHOBJ_bPolyBezierTo(PATHOBJ* path, const POINTFIX* points, ULONG count);
BOOL PATHOBJ_bCloseFigure(PATHOBJ* path);
VOID PATHOBJ_vEnumStart(PATHOBJ* path);
// Hands out the next record; FALSE when it is the last one.
BOOL PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* record);
VOID PATHOBJ_vGetBounds(PATHOBJ* path, RECTFX* bounds);

// Clips: the path of a complex clip, which the caller deletes with EngDeletePath.
PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* clip);

// Brushes: the driver's realization, made on first request through the driver's DrvRealizeBrush.
PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG size);
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush);

ULONG XLATEOBJ_iXlate(XLATEOBJ* xlate, ULONG color);

ULONG XFORMOBJ_iGetXform(XFORMOBJ* xform, XFORML* out);

// Fills a rectangle of a surface with one colour.
BOOL EngEraseSurface(SURFOBJ* surface, RECTL* rect, ULONG color);
