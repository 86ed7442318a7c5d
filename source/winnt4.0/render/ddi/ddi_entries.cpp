/*
 * Gives the graphics engine its driver entries and wraps each in a pair of trace lines. An entry
 * logs its name, hands its arguments unchanged to the DDI_ worker of the same name, logs the
 * outcome and returns any result, so no drawing or device logic lives here. Entries with integer
 * results go through Traced and those without a result through TracedVoid, while those returning a
 * handle or pointer log by hand, since the value must be narrowed for the format. DrvEnablePDEV
 * also refreshes the trace setting before its first line.
 */
#include "winnt4.0/render/ddi/ddi_entries.h"

#include "core/trace/trace_log.h"
#include "winnt4.0/render/ddi/drawing_workers.h"
#include "winnt4.0/render/ddi/font_workers.h"
#include "winnt4.0/render/doc/doc_entries.h"
#include "winnt4.0/render/escape/escape_entry.h"
#include "winnt4.0/render/pdev/pdev_entries.h"

using namespace kvt::render;

namespace {

// Entry line, worker, exit line with the worker's result in the entry's own format.
template <typename Worker, typename... Args>
auto Traced(const char16_t* name, const char16_t* exitFormat, Worker worker, Args... args) {
  // Written before the worker runs, so a call that does not come back still leaves its name in the
  // trace.
  Logout_InDDIFunctionTraceLog(name);
  const auto result = worker(args...);
  // The result goes straight into a printf-style format, so exitFormat must hold one conversion
  // that fits the worker's return type: %d for BOOL, %ld for LONG and ULONG.
  Logout_OutDDIFunctionTraceLog(exitFormat, result);
  return result;
}

// Entries without a result write a fixed exit text.
template <typename Worker, typename... Args>
void TracedVoid(const char16_t* name, const char16_t* exitText, Worker worker, Args... args) {
  Logout_InDDIFunctionTraceLog(name);
  worker(args...);
  // This text is passed as the format with no value behind it, so it must not hold a conversion
  // such as %d.
  Logout_OutDDIFunctionTraceLog(exitText);
}

}  // namespace

DHPDEV DrvEnablePDEV(DEVMODEW* devmode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                     ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV engineDevice, LPWSTR deviceName,
                     HANDLE printer) {
  Logout_SetLogoutStatus();  // each new PDEV picks up a changed trace setting
  Logout_InDDIFunctionTraceLog(u"DrvEnablePDEV");
  DHPDEV result = DDI_DrvEnablePDEV(devmode, logicalAddress, patternCount, patterns, gdiInfoSize, gdiInfo,
                                    devInfoSize, devInfo, engineDevice, deviceName, printer);
  // The trace shows the handle's low 32 bits, as the format has room for.
  Logout_OutDDIFunctionTraceLog(u"DrvEnablePDEV RetValue = 0x%08X", static_cast<UINT>(reinterpret_cast<ULONG_PTR>(result)));
  return result;
}

BOOL DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev) {
  return Traced(u"DrvResetPDEV", u"DrvResetPDEV RetValue = %d", DDI_DrvResetPDEV, oldPdev, newPdev);
}

VOID DrvCompletePDEV(DHPDEV pdev, HDEV engineDevice) {
  TracedVoid(u"DrvCompletePDEV", u"DrvCompletePDEV", DDI_DrvCompletePDEV, pdev, engineDevice);
}

VOID DrvDisablePDEV(DHPDEV pdev) {
  TracedVoid(u"DrvDisablePDEV", u"DrvDisablePDEV RetValue", DDI_DrvDisablePDEV, pdev);
}

// Logs by hand because a handle is 64 bits wide on 64-bit builds, while %08X takes a 32-bit value:
// 0x00000001ABCD1234 shows as 0xABCD1234. The caller still gets the full handle.
HSURF DrvEnableSurface(DHPDEV pdev) {
  Logout_InDDIFunctionTraceLog(u"DrvEnableSurface");
  HSURF result = DDI_DrvEnableSurface(pdev);
  Logout_OutDDIFunctionTraceLog(u"DrvEnableSurface RetValue = 0x%08X",
                                static_cast<UINT>(reinterpret_cast<ULONG_PTR>(result)));
  return result;
}

VOID DrvDisableSurface(DHPDEV pdev) {
  TracedVoid(u"DrvDisableSurface", u"DrvDisableSurface", DDI_DrvDisableSurface, pdev);
}

// Traced matches arguments by position alone. sourcePoint, maskPoint and brushOrigin share one
// type, as do target, source and mask, so a swapped pair here would still compile and reach the
// worker in the wrong places.
BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
               POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop) {
  return Traced(u"DrvBitBlt", u"DrvBitBlt RetValue = %d", DDI_DrvBitBlt, target, source, mask, clip, xlate,
                targetRect, sourcePoint, maskPoint, brush, brushOrigin, rop);
}

// The worker takes colorAdjust, halftoneOrigin and mode only to match this signature and does not
// read them.
BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* colorAdjust, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                   POINTL* maskPoint, ULONG mode) {
  return Traced(u"DrvStretchBlt", u"DrvStretchBlt RetValue = %d", DDI_DrvStretchBlt, target, source, mask, clip,
                xlate, colorAdjust, halftoneOrigin, targetRect, sourceRect, maskPoint, mode);
}

BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                 POINTL* sourcePoint) {
  return Traced(u"DrvCopyBits", u"DrvCopyBits RetValue = %d", DDI_DrvCopyBits, target, source, clip, xlate,
                targetRect, sourcePoint);
}

BOOL DrvTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix) {
  return Traced(u"DrvTextOut", u"DrvTextOut RetValue = %d", DDI_DrvTextOut, surface, text, font, clip, extra, opaque,
                foreground, opaqueBrush, origin, mix);
}

// The pointer is logged by its low 32 bits and returned whole; a null shows as 0x00000000.
PVOID DrvQueryFont(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG_PTR* id) {
  Logout_InDDIFunctionTraceLog(u"DrvQueryFont");
  PVOID result = DDI_DrvQueryFont(pdev, file, face, id);
  Logout_OutDDIFunctionTraceLog(u"DrvQueryFont RetValue = 0x%08X", static_cast<UINT>(reinterpret_cast<ULONG_PTR>(result)));
  return result;
}

PVOID DrvQueryFontTree(DHPDEV pdev, ULONG_PTR file, ULONG face, ULONG mode, ULONG_PTR* id) {
  Logout_InDDIFunctionTraceLog(u"DrvQueryFontTree");
  PVOID result = DDI_DrvQueryFontTree(pdev, file, face, mode, id);
  Logout_OutDDIFunctionTraceLog(u"DrvQueryFontTree RetValue = 0x%08X",
                                static_cast<UINT>(reinterpret_cast<ULONG_PTR>(result)));
  return result;
}

// The result is a signed LONG, so a value with all bits set reads as -1 in the trace.
LONG DrvQueryFontData(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH glyph, PVOID glyphData, PVOID buffer, ULONG size) {
  return Traced(u"DrvQueryFontData", u"DrvQueryFontData RetValue = %ld", DDI_DrvQueryFontData, pdev, font, mode,
                glyph, glyphData, buffer, size);
}

BOOL DrvQueryAdvanceWidths(DHPDEV pdev, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths, ULONG count) {
  return Traced(u"DrvQueryAdvanceWidths", u"DrvQueryAdvanceWidths RetValue = %d", DDI_DrvQueryAdvanceWidths, pdev,
                font, mode, glyphs, widths, count);
}

BOOL DrvSendPage(SURFOBJ* surface) {
  return Traced(u"DrvSendPage", u"DrvSendPage RetValue = %d", DDI_DrvSendPage, surface);
}

// A failed stroke comes back as DDI_ERROR, which has all bits set, so the trace shows -1; 0
// appears only when a needed object is missing.
BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                   POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  return Traced(u"DrvStrokePath", u"DrvStrokePath RetValue = %d", DDI_DrvStrokePath, surface, path, clip, xform,
                brush, brushOrigin, line, mix);
}

BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 ULONG options) {
  return Traced(u"DrvFillPath", u"DrvFillPath RetValue = %d", DDI_DrvFillPath, surface, path, clip, brush,
                brushOrigin, mix, options);
}

// stroke and fill are both BRUSHOBJ pointers: stroke stands before line and fill after it, in the
// order the worker expects.
BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                          LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mix, ULONG options) {
  return Traced(u"DrvStrokeAndFillPath", u"DrvStrokeAndFillPath RetValue = %d", DDI_DrvStrokeAndFillPath, surface,
                path, clip, xform, stroke, line, fill, brushOrigin, mix, options);
}

BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate, ULONG hatch) {
  return Traced(u"DrvRealizeBrush", u"DrvRealizeBrush RetValue = %d", DDI_DrvRealizeBrush, brush, target, pattern,
                mask, xlate, hatch);
}

BOOL DrvStartPage(SURFOBJ* surface) {
  return Traced(u"DrvStartPage", u"DrvStartPage RetValue = %d", DDI_DrvStartPage, surface);
}

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
  return Traced(u"DrvStartDoc", u"DrvStartDoc RetValue = %d", DDI_DrvStartDoc, surface, documentName, jobId);
}

// The ULONG is printed through %ld, so results from 0x80000000 up show as negative numbers in the
// trace while the engine receives the unsigned value.
ULONG DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  return Traced(u"DrvEscape", u"DrvEscape RetValue = %ld", DDI_DrvEscape, surface, escape, inSize, in, outSize, out);
}

BOOL DrvEndDoc(SURFOBJ* surface, ULONG flags) {
  return Traced(u"DrvEndDoc", u"DrvEndDoc RetValue = %d", DDI_DrvEndDoc, surface, flags);
}

ULONG DrvGetGlyphMode(DHPDEV pdev, FONTOBJ* font) {
  return Traced(u"DrvGetGlyphMode", u"DrvGetGlyphMode RetValue = %ld", DDI_DrvGetGlyphMode, pdev, font);
}
