// What a drawing call draws on: the context's bitmap, the shift from logical to surface coordinates
// and the clip as surface rectangles. Open with the table lock held; the DIB memory of a section is
// read on opening and written back when the canvas goes.
#pragma once

#include "platform/gdi/gdi_format.h"
#include "platform/gdi/gdi_objects.h"

#include <algorithm>
#include <vector>

namespace kvt::gdi {

class Canvas {
 public:
  explicit Canvas(HDC dc);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool ok() const { return bitmap_ != nullptr; }
  Bitmap& bitmap() { return *bitmap_; }
  Dc& dc() { return *dc_; }
  DcState& state() { return dc_->state; }
  DWORD mask() const { return mask_; }

  // Logical to surface coordinates.
  POINT ToSurface(LONG x, LONG y) const { return {x + shift_.x, y + shift_.y}; }
  RECT ToSurface(const RECT& r) const { return {r.left + shift_.x, r.top + shift_.y, r.right + shift_.x, r.bottom + shift_.y}; }
  // Device (0, 0) on the surface: where brush patterns are anchored.
  POINT deviceOrigin() const { return dc_->surfaceOrigin; }

  // The device value of a colour (COLORREF) on this surface.
  DWORD Value(COLORREF color) const { return ValueOfColor(*bitmap_, ResolveColor(dc_->state, color)); }

  bool Visible(LONG x, LONG y) const {
    for (const RECT& r : clip_) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  }
  void Put(LONG x, LONG y, DWORD value) {
    if (Visible(x, y)) bitmap_->pixels[static_cast<size_t>(y) * bitmap_->width + x] = value;
  }
  DWORD& At(LONG x, LONG y) { return bitmap_->pixels[static_cast<size_t>(y) * bitmap_->width + x]; }

  // Calls f(x, y, value&) for every visible pixel of the surface rectangle, row by row.
  template <class F>
  void ForEach(const RECT& area, F&& f) {
    for (const RECT& c : clip_) {
      const LONG left = std::max(area.left, c.left), right = std::min(area.right, c.right);
      const LONG top = std::max(area.top, c.top), bottom = std::min(area.bottom, c.bottom);
      for (LONG y = top; y < bottom; ++y) {
        DWORD* row = &bitmap_->pixels[static_cast<size_t>(y) * bitmap_->width];
        for (LONG x = left; x < right; ++x) f(x, y, row[x]);
      }
    }
  }
  // Sets every visible pixel of the surface rectangle to one value, a row at a time.
  void FillVisible(const RECT& area, DWORD value) {
    for (const RECT& c : clip_) {
      const LONG left = std::max(area.left, c.left), right = std::min(area.right, c.right);
      const LONG top = std::max(area.top, c.top), bottom = std::min(area.bottom, c.bottom);
      if (left >= right) continue;
      for (LONG y = top; y < bottom; ++y) {
        DWORD* row = &bitmap_->pixels[static_cast<size_t>(y) * bitmap_->width];
        std::fill(row + left, row + right, value);
      }
    }
  }
  // Calls f(x, y, value&) for the visible pixels of a horizontal run [x0, x1) of row y.
  template <class F>
  void Span(LONG y, LONG x0, LONG x1, F&& f) {
    ForEach(RECT{x0, y, x1, y + 1}, f);
  }
  // The clip's bounding box, surface coordinates.
  RECT Bounds() const;

 private:
  Dc* dc_ = nullptr;
  Bitmap* bitmap_ = nullptr;
  POINT shift_{};
  DWORD mask_ = 0;
  std::vector<RECT> clip_;
};

// The ternary raster operation (the rop code's index byte) on device values.
inline DWORD Rop3(DWORD rop, DWORD pattern, DWORD source, DWORD dest) {
  const DWORD index = (rop >> 16) & 0xFF;
  DWORD result = 0;
  for (DWORD i = 0; i < 8; ++i) {
    if (((index >> i) & 1) == 0) continue;
    result |= ((i & 4) != 0 ? pattern : ~pattern) & ((i & 2) != 0 ? source : ~source) & ((i & 1) != 0 ? dest : ~dest);
  }
  return result;
}
inline bool RopUsesSource(DWORD rop) { return (((rop >> 18) ^ (rop >> 16)) & 0x33) != 0; }
inline bool RopUsesPattern(DWORD rop) { return (((rop >> 20) ^ (rop >> 16)) & 0x0F) != 0; }

// A brush as device values of one surface: solid, an 8 x 8 (or any size) pattern, or nothing.
struct BrushPaint {
  bool hollow = true;
  DWORD solid = 0;
  std::vector<DWORD> pattern;
  LONG width = 0;
  LONG height = 0;
  POINT origin{};

  DWORD At(LONG x, LONG y) const {
    if (pattern.empty()) return solid;
    LONG px = (x - origin.x) % width, py = (y - origin.y) % height;
    if (px < 0) px += width;
    if (py < 0) py += height;
    return pattern[static_cast<size_t>(py) * width + px];
  }
};
BrushPaint PaintOf(Canvas& canvas, HBRUSH brush);

}  // namespace kvt::gdi
