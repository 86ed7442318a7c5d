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
// Kept wide, so that no size a caller passes overflows.
struct Axis {
  long long first;
  long long count;
  bool reversed;
};
Axis AxisOf(LONG start, LONG size) {
  if (size >= 0) return {start, size, false};
  return {static_cast<long long>(start) + size + 1, -static_cast<long long>(size), true};
}

// The part of [first, first + count) on the surface (within [low, high)).
std::pair<LONG, LONG> Visible(const Axis& a, LONG low, LONG high) {
  return {static_cast<LONG>(std::max<long long>(a.first, low)), static_cast<LONG>(std::min<long long>(a.first + a.count, high))};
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
  const RECT bounds = canvas.Bounds();
  // Plain variables rather than structured bindings: lambdas below capture them.
  const auto across = Visible(dx, bounds.left, bounds.right);
  const auto down = Visible(dy, bounds.top, bounds.bottom);
  const LONG left = across.first, right = across.second;
  const LONG top = down.first, bottom = down.second;
  if (left >= right || top >= bottom) return;
  const RECT area{left, top, right, bottom};
  const DWORD mask = canvas.mask();
  const bool usesSource = RopUsesSource(rop) && source != nullptr && source->bitmap != nullptr;
  const bool usesPattern = RopUsesPattern(rop);
  const BrushPaint paint = usesPattern ? PaintOf(canvas, canvas.state().brush) : BrushPaint{};
  if (usesPattern && paint.hollow) return;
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
  // The source column of each visible target column and the source row of each visible row (-1: none).
  auto map = [](const Axis& target, const Axis& from, bool flip, LONG first, LONG last, LONG limit) {
    std::vector<LONG> out(static_cast<size_t>(last - first));
    for (LONG p = first; p < last; ++p) {
      const long long step = (p - target.first) * from.count / target.count;
      const long long at = from.first + (flip ? from.count - 1 - step : step);
      out[static_cast<size_t>(p - first)] = at >= 0 && at < limit ? static_cast<LONG>(at) : -1;
    }
    return out;
  };
  const std::vector<LONG> columns = map(dx, ax, flipX, left, right, src.width);
  const std::vector<LONG> rows = map(dy, ay, flipY, top, bottom, src.height);
  SourceConverter convert(canvas, *source);
  // A surface copied onto itself is read from a copy of what it held before.
  std::vector<DWORD> before;
  const DWORD* pixels = src.pixels.data();
  if (&src == &canvas.bitmap()) {
    before = src.pixels;
    pixels = before.data();
  }
  WithRop(rop, [&](auto apply) {
    canvas.ForEach(area, [&](LONG px, LONG py, DWORD& d) {
      const LONG row = rows[static_cast<size_t>(py - top)], column = columns[static_cast<size_t>(px - left)];
      if (row < 0 || column < 0) return;
      const DWORD s = convert(pixels[static_cast<size_t>(row) * src.width + column]);
      d = apply(usesPattern ? paint.At(px, py) : 0, s, d) & mask;
    });
  });
}

}  // namespace kvt::gdi
