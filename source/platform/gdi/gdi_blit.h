// Block transfers onto a canvas with a ternary raster operation, from any bitmap, with the system's
// colour and monochrome rules.
#pragma once

#include "platform/gdi/gdi_canvas.h"

namespace kvt::gdi {

// A source bitmap and the background colour (0x00RRGGBB) of the context it is read through: colour
// pixels of that colour become 1 when copied to a monochrome surface, all others 0.
struct BltSource {
  const Bitmap* bitmap = nullptr;
  DWORD backgroundRgb = 0xFFFFFF;
};

// Stretches the source rectangle (sx, sy, sw, sh; negative sizes mirror) onto the surface rectangle
// (x, y, w, h) of the canvas. Without a source only the pattern and the destination take part.
void StretchOnto(Canvas& canvas, LONG x, LONG y, LONG w, LONG h, const BltSource* source, LONG sx, LONG sy,
                 LONG sw, LONG sh, DWORD rop);

}  // namespace kvt::gdi
