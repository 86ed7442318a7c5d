/*
 * Opens a context for drawing and turns brushes into values its surface can store. The constructor
 * goes from handle to context to bitmap, then works out the shift and the clip; PaintOf needs a
 * canvas that opened successfully. A canvas holds raw pointers to shared objects, so the lock must
 * outlast it.
 */
#include "platform/gdi/gdi_canvas.h"

#include "platform/gdi/gdi_region.h"

namespace kvt::gdi {

Canvas::Canvas(HDC dc) : dc_(Find<Dc>(dc)) {
  if (dc_ == nullptr) return;
  HBITMAP surface = dc_->kind == DcKind::Display ? TheScreenSurface() : dc_->state.bitmap;
  bitmap_ = Find<Bitmap>(surface);
  if (bitmap_ == nullptr) return;
  LoadDib(*bitmap_);
  const DcState& s = dc_->state;
  // With a surface origin of 100, viewport origin 10 and window origin 30 the shift is 80, so
  // logical 30 lands on 110.
  shift_ = {dc_->surfaceOrigin.x + s.viewportOrg.x - s.windowOrg.x, dc_->surfaceOrigin.y + s.viewportOrg.y - s.windowOrg.y};
  mask_ = ValueMask(*bitmap_);
  // Starting from the whole bitmap and only intersecting keeps clipped drawing inside the pixel
  // array.
  Region clip{{RECT{0, 0, bitmap_->width, bitmap_->height}}};
  if (dc_->surfaceClipped) clip = Intersect(clip, Region{{dc_->surfaceClip}});
  if (s.clipped) clip = Intersect(clip, Offset(s.clip, dc_->surfaceOrigin.x, dc_->surfaceOrigin.y));
  clip_ = std::move(clip.rects);
}

Canvas::~Canvas() {
  if (bitmap_ != nullptr) StoreDib(*bitmap_);
}

RECT Canvas::Bounds() const { return BoundingBox(Region{clip_}); }

BrushPaint PaintOf(Canvas& canvas, HBRUSH handle) {
  BrushPaint paint;
  const Brush* brush = Find<Brush>(handle);
  // The hollow flag is still true here, so a missing or null brush paints nothing.
  if (brush == nullptr || brush->style == BS_NULL) return paint;
  paint.hollow = false;
  paint.origin = canvas.deviceOrigin();
  if (brush->style == BS_SOLID || brush->pattern == nullptr) {
    paint.solid = canvas.Value(brush->color);
    return paint;
  }
  const Bitmap& pattern = *brush->pattern;
  paint.width = pattern.width;
  paint.height = pattern.height;
  paint.pattern.resize(pattern.pixels.size());
  const bool sameFormat = pattern.bitsPixel == canvas.bitmap().bitsPixel && pattern.colors == canvas.bitmap().colors;
  // A monochrome pattern draws its 0 bits in the text colour and its 1 bits in the background colour.
  const DWORD zero = canvas.Value(canvas.state().textColor), one = canvas.Value(canvas.state().bkColor);
  for (size_t i = 0; i < pattern.pixels.size(); ++i) {
    const DWORD v = pattern.pixels[i];
    if (pattern.bitsPixel == 1) {
      paint.pattern[i] = v != 0 ? one : zero;
    } else {
      paint.pattern[i] = sameFormat ? v : ValueOfColor(canvas.bitmap(), ColorOfValue(pattern, v));
    }
  }
  return paint;
}

}  // namespace kvt::gdi
