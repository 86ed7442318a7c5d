// The 24 driver entries the engine calls: each writes its trace lines around its worker.
#pragma once

#include "platform/engine/ddi_types.h"

// The returned handle is what the engine passes back as pdev, or in a surface's dhpdev, on later
// calls.
DHPDEV DrvEnablePDEV(DEVMODEW* devmode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                     ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV engineDevice, LPWSTR deviceName,
                     HANDLE printer);
BOOL DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev);
VOID DrvCompletePDEV(DHPDEV pdev, HDEV engineDevice);
VOID DrvDisablePDEV(DHPDEV pdev);
HSURF DrvEnableSurface(DHPDEV pdev);
VOID DrvDisableSurface(DHPDEV pdev);
// Answers FALSE with last error ERROR_INVALID_PARAMETER when target or targetRect is null or
// target is not a device surface.
BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
               POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop);
// The image is scaled from sourceRect to targetRect. A source that is not a bitmap leads to a
// white erase of targetRect instead.
BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* colorAdjust, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                   POINTL* maskPoint, ULONG mode);
// Needs sourcePoint as well as both surfaces and targetRect; clip and xlate are passed on
// unchecked.
BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                 POINTL* sourcePoint);
BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix);
PVOID DrvQueryFont(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG_PTR* id);
PVOID DrvQueryFontTree(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG mode, ULONG_PTR* id);
LONG DrvQueryFontData(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, PVOID glyphData, PVOID buffer, ULONG size);
BOOL DrvQueryAdvanceWidths(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths, ULONG count);
BOOL DrvSendPage(SURFOBJ* surface);
// Returns DDI_ERROR, not FALSE, when the gate, the clip or the drawing fails. xform may be null
// only for lines without LA_GEOMETRIC.
BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                   POINTL* brushOrigin, LINEATTRS* line, MIX mix);
// Follows the result rule of DrvStrokePath; the worker itself insists only on surface and path.
BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 ULONG options);
BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                          LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mix, ULONG options);
// Asks for a valid PDEV but not for a started job, unlike the drawing entries.
BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate, ULONG hatch);
BOOL DrvStartPage(SURFOBJ* surface);
BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
ULONG DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
BOOL DrvEndDoc(SURFOBJ* surface, ULONG flags);
ULONG DrvGetGlyphMode(DHPDEV pdev, FONTOBJ* font);
