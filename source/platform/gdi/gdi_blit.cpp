#include "platform/gdi/gdi_blit.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kvt::gdi {
namespace {

// Source device values to destination device values.
class SourceConverter {
 public:
  SourceConverter(Canvas& canvas, const BltSource& source) : dest_(canvas.bitmap()), source_(*source.bitmap) {
    const bool sameFormat = source_.bitsPixel == dest_.bitsPixel && source_.rgb555 == dest_.rgb555 &&
                            source_.colors == dest_.colors;
    if (sameFormat) {
      mode_ = Mode::Same;
    } else if (source_.bitsPixel == 1) {
      // Monochrome to colour: 0 bits take the text colour, 1 bits the background colour.
      mode_ = Mode::FromMono;
      zero_ = canvas.Value(canvas.state().textColor);
      one_ = canvas.Value(canvas.state().bkColor);
    } else if (dest_.bitsPixel == 1) {
      mode_ = Mode::ToMono;
      background_ = ValueOfColor(source_, source.backgroundRgb);
    } else {
      mode_ = Mode::Color;
    }
  }

  // Runs of one value are common: the last answer is kept.
  DWORD operator()(DWORD v) {
    if (mode_ == Mode::Same) return v;
    if (v != lastIn_) {
      lastIn_ = v;
      lastOut_ = Convert(v);
    }
    return lastOut_;
  }

 private:
  enum class Mode { Same, FromMono, ToMono, Color };
  const Bitmap& dest_;
  const Bitmap& source_;
  Mode mode_ = Mode::Same;
  DWORD zero_ = 0, one_ = 0, background_ = 0;
  DWORD lastIn_ = 0xFFFFFFFFu, lastOut_ = 0;  // no device value is all ones above 24 bits
  std::unordered_map<DWORD, DWORD> cache_;

  DWORD Convert(DWORD v) {
    switch (mode_) {
      case Mode::Same: return v;
      case Mode::FromMono: return (v & 1) != 0 ? one_ : zero_;
      case Mode::ToMono: return v == background_ ? 1 : 0;
      case Mode::Color: break;
    }
    auto [it, added] = cache_.try_emplace(v, 0);
    if (added) it->second = ValueOfColor(dest_, ColorOfValue(source_, v));
    return it->second;
  }
};

// A rectangle given by a corner and signed sizes, as its first column and row, extent and direction.
struct Axis {
  LONG first;
  LONG count;
  bool reversed;
};
Axis AxisOf(LONG start, LONG size) {
  if (size >= 0) return {start, size, false};
  return {start + size + 1, -size, true};
}

// Calls body(op) with the raster operation as a function object, the common ones written out so that
// the per-pixel loop is compiled for each.
template <class Body>
void WithRop(DWORD rop, Body&& body) {
  switch (rop) {
    case SRCCOPY: return body([](DWORD, DWORD s, DWORD) { return s; });
    case SRCAND: return body([](DWORD, DWORD s, DWORD d) { return s & d; });
    case SRCPAINT: return body([](DWORD, DWORD s, DWORD d) { return s | d; });
    case SRCINVERT: return body([](DWORD, DWORD s, DWORD d) { return s ^ d; });
    case DSTINVERT: return body([](DWORD, DWORD, DWORD d) { return ~d; });
    case PATCOPY: return body([](DWORD p, DWORD, DWORD) { return p; });
    default: return body([rop](DWORD p, DWORD s, DWORD d) { return Rop3(rop, p, s, d); });
  }
}

}  // namespace

void StretchOnto(Canvas& canvas, LONG x, LONG y, LONG w, LONG h, const BltSource* source, LONG sx, LONG sy,
                 LONG sw, LONG sh, DWORD rop) {
  const Axis dx = AxisOf(x, w), dy = AxisOf(y, h);
  if (dx.count == 0 || dy.count == 0) return;
  const DWORD mask = canvas.mask();
  const bool usesSource = RopUsesSource(rop) && source != nullptr && source->bitmap != nullptr;
  const bool usesPattern = RopUsesPattern(rop);
  const BrushPaint paint = usesPattern ? PaintOf(canvas, canvas.state().brush) : BrushPaint{};
  if (usesPattern && paint.hollow) return;
  const RECT area{dx.first, dy.first, dx.first + dx.count, dy.first + dy.count};
  if (!usesSource) {
    WithRop(rop, [&](auto apply) {
      if (paint.pattern.empty()) {
        const DWORD p = paint.solid;
        canvas.ForEach(area, [&](LONG, LONG, DWORD& d) { d = apply(p, 0, d) & mask; });
      } else {
        canvas.ForEach(area, [&](LONG px, LONG py, DWORD& d) { d = apply(paint.At(px, py), 0, d) & mask; });
      }
    });
    return;
  }
  const Axis ax = AxisOf(sx, sw), ay = AxisOf(sy, sh);
  if (ax.count == 0 || ay.count == 0) return;
  const Bitmap& src = *source->bitmap;
  const bool flipX = dx.reversed != ax.reversed, flipY = dy.reversed != ay.reversed;
  std::vector<LONG> columns(static_cast<size_t>(dx.count)), rows(static_cast<size_t>(dy.count));
  for (LONG i = 0; i < dx.count; ++i) {
    const LONG s = static_cast<LONG>(static_cast<long long>(i) * ax.count / dx.count);
    columns[static_cast<size_t>(i)] = ax.first + (flipX ? ax.count - 1 - s : s);
  }
  for (LONG j = 0; j < dy.count; ++j) {
    const LONG s = static_cast<LONG>(static_cast<long long>(j) * ay.count / dy.count);
    rows[static_cast<size_t>(j)] = ay.first + (flipY ? ay.count - 1 - s : s);
  }
  SourceConverter convert(canvas, *source);
  // A surface copied onto itself is read from a copy of what it held before.
  std::vector<DWORD> before;
  const std::vector<DWORD>* from = &src.pixels;
  if (&src == &canvas.bitmap()) {
    before = src.pixels;
    from = &before;
  }
  const bool unscaled = dx.count == ax.count && dy.count == ay.count && !flipX && !flipY;
  WithRop(rop, [&](auto apply) {
    if (unscaled) {
      // Only the part that has source pixels is drawn.
      const LONG shiftX = ax.first - dx.first, shiftY = ay.first - dy.first;
      const RECT covered{std::max(area.left, -shiftX), std::max(area.top, -shiftY),
                         std::min(area.right, src.width - shiftX), std::min(area.bottom, src.height - shiftY)};
      const DWORD* pixels = from->data();
      canvas.ForEach(covered, [&](LONG px, LONG py, DWORD& d) {
        const DWORD s = convert(pixels[static_cast<size_t>(py + shiftY) * src.width + (px + shiftX)]);
        d = apply(usesPattern ? paint.At(px, py) : 0, s, d) & mask;
      });
      return;
    }
    canvas.ForEach(area, [&](LONG px, LONG py, DWORD& d) {
      const LONG row = rows[static_cast<size_t>(py - dy.first)], column = columns[static_cast<size_t>(px - dx.first)];
      if (row < 0 || row >= src.height || column < 0 || column >= src.width) return;
      const DWORD s = convert((*from)[static_cast<size_t>(row) * src.width + column]);
      d = apply(usesPattern ? paint.At(px, py) : 0, s, d) & mask;
    });
  });
}

}  // namespace kvt::gdi
