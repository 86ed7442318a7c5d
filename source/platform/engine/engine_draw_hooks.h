// Test surface of the engine's drawing objects: the engine side makes paths, clips, brushes,
// translations, transforms and bitmaps and hands them to the driver's drawing entries, as the real
// engine does for an application's drawing calls.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine_draw.h"

namespace kvt::engine {

// Paths. Records longer than maxPoints reach the driver in several records, as the engine's
// enumeration does with its fixed buffers (0: whole records).
void SetPathRecordSize(PATHOBJ* path, ULONG maxPoints);
// Marks a path the engine built from an ellipse.
void MarkPathEllipse(PATHOBJ* path);
// Paths alive now (built, or handed out as a clip path and not yet deleted).
size_t LivePaths();

// Clips. A complex clip keeps its own copy of the path.
CLIPOBJ* CreateTrivialClip();
CLIPOBJ* CreateRectClip(const RECTL& rect);
CLIPOBJ* CreatePathClip(PATHOBJ* path);
void DeleteClip(CLIPOBJ* clip);

// The driver's DrvRealizeBrush, which the engine calls when the driver first asks for a brush.
using RealizeBrushFn = BOOL (*)(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                                ULONG hatch);

// Brushes. Hatch and pattern brushes are realized lazily through `realize` on `target`; the
// translation maps the pattern's colours (for a hatch: entry 0 background, entry 1 foreground).
BRUSHOBJ* CreateSolidBrush(ULONG color);
BRUSHOBJ* CreateHatchBrush(ULONG hatch, XLATEOBJ* xlate, SURFOBJ* target, RealizeBrushFn realize);
// The pattern surface stays the caller's and must outlive the brush.
BRUSHOBJ* CreatePatternBrush(SURFOBJ* pattern, XLATEOBJ* xlate, SURFOBJ* target, RealizeBrushFn realize);
void DeleteBrush(BRUSHOBJ* brush);
// How often the engine has asked the driver to realize this brush.
unsigned RealizeCalls(const BRUSHOBJ* brush);

// Colour translations: identity (XO_TRIVIAL), an index table (XO_TABLE), red and blue exchanged,
// and 16-bit 5-6-5 pixels to device colours.
XLATEOBJ* CreateIdentityXlate();
XLATEOBJ* CreateTableXlate(const std::vector<ULONG>& table);
XLATEOBJ* CreateSwapRedBlueXlate();
XLATEOBJ* CreateRgb565Xlate();
void DeleteXlate(XLATEOBJ* xlate);

XFORMOBJ* CreateXform(const XFORML& matrix);
void DeleteXform(XFORMOBJ* xform);

// Engine bitmaps: rows padded to 32 bits, zeroed; bottom-up unless topDown. Null when the size is
// 0, negative or too large, or the format is not 1-6.
SURFOBJ* CreateBitmap(ULONG format, LONG width, LONG height, bool topDown);
void DeleteBitmap(SURFOBJ* bitmap);
// Address of row y (0 = top) of an engine bitmap.
BYTE* BitmapRow(SURFOBJ* bitmap, LONG y);

// EngEraseSurface calls seen since the last ResetEraseLog.
struct EraseCall {
  RECTL rect;
  ULONG color;
};
const std::vector<EraseCall>& EraseLog();
void ResetEraseLog();

// Owners that free the objects above.
struct DrawObjectDeleter {
  void operator()(PATHOBJ* p) const { EngDeletePath(p); }
  void operator()(CLIPOBJ* p) const { DeleteClip(p); }
  void operator()(BRUSHOBJ* p) const { DeleteBrush(p); }
  void operator()(XLATEOBJ* p) const { DeleteXlate(p); }
  void operator()(XFORMOBJ* p) const { DeleteXform(p); }
  void operator()(SURFOBJ* p) const { DeleteBitmap(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, DrawObjectDeleter>;

}  // namespace kvt::engine
