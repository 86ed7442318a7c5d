// Lines and shapes: pens (solid, styled, wide) for outlines, brushes for insides.
#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi_canvas.h"
#include "platform/gdi/gdi_printer.h"

#include <cmath>

using namespace kvt::gdi;

namespace {

// On and off runs of the styled one-pixel pens.
struct DashPattern {
  UINT style;
  // Lengths in pixels alternate drawn and gap, starting with drawn, so even indexes are ink.
  std::vector<int> runs;
};
const DashPattern kDashes[] = {
    {PS_DASH, {18, 6}}, {PS_DOT, {3, 3}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};

// Paints with one pen for the length of one drawing call. It reads pen and background from the DC
// once, at construction, and keeps a reference to the canvas, which must outlive it. The dash
// position carries over from one Line to the next, so a pattern continues round corners.
class PenPaint {
 public:
  PenPaint(Canvas& canvas, HPEN handle) : canvas_(canvas) {
    const Pen* pen = Find<Pen>(handle);
    // A handle that finds no pen is treated like PS_NULL: none_ stays true and the brush shape
    // stays empty.
    if (pen == nullptr || pen->style == PS_NULL) return;
    none_ = false;
    value_ = canvas.Value(pen->color);
    width_ = pen->width;
    // Wide pens draw solid.
    if (width_ == 1) {
      // A style absent from the table, such as PS_SOLID, leaves runs_ null and the line unbroken.
      for (const DashPattern& d : kDashes) {
        if (d.style == pen->style) runs_ = &d.runs;
      }
    }
    gapValue_ = canvas.Value(canvas.state().bkColor);
    opaqueGaps_ = canvas.state().bkMode == OPAQUE;
    const LONG r = width_ / 2;
    for (LONG dy = -r; dy <= r; ++dy) {
      for (LONG dx = -r; dx <= r; ++dx) {
        // The pen's footprint is a disk of offsets round the line's pixel: width 5 gives r = 2 and
        // the 13 offsets whose squared distance is at most 4. Width 1 gives the single offset {0,
        // 0}.
        if (width_ <= 2 || dx * dx + dy * dy <= r * r) disk_.push_back({dx, dy});
      }
    }
    // A two-pixel pen has no centre pixel, so its footprint is replaced by a 2 by 2 square
    // reaching right and down.
    if (width_ == 2) disk_ = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  }

  bool none() const { return none_; }
  LONG width() const { return width_; }
  DWORD value() const { return value_; }

  // The next pixel of a line: drawn, a gap, or skipped, by the style's runs.
  void Dot(LONG x, LONG y) {
    if (runs_ != nullptr) {
      const std::vector<int>& runs = *runs_;
      int period = 0;
      for (int r : runs) period += r;
      // The remainder stays below the sum of the runs, so the walk below ends inside the list. For
      // PS_DASHDOT the period is 24: step 16 loses 9 and then 6, landing at 1 in the third run,
      // which is drawn.
      int at = step_++ % period;
      size_t run = 0;
      while (at >= runs[run]) at -= runs[run++];
      if (run % 2 == 1) {
        // Gaps get the background colour only in OPAQUE mode, but the step has advanced either
        // way, so the dashes fall in the same places.
        if (opaqueGaps_) canvas_.Put(x, y, gapValue_);
        return;
      }
    }
    for (const POINT& d : disk_) canvas_.Put(x + d.x, y + d.y, value_);
  }

  // A line from a to b (surface), the last point left out.
  void Line(POINT a, POINT b) {
    // Bresenham's integer line for all directions, with dy held negative so that one error term
    // serves both axes. From (0, 0) to (4, 2) it starts with err = 2 and draws (0, 0), (1, 1), (2,
    // 1) and (3, 2).
    const LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    LONG x = a.x, y = a.y;
    // Equal end points draw nothing. Leaving out the end lets joined segments share a corner
    // without drawing it, or counting its dash step, twice.
    while (x != b.x || y != b.y) {
      Dot(x, y);
      const LONG e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }

 private:
  Canvas& canvas_;
  bool none_ = true;
  DWORD value_ = 0;
  LONG width_ = 1;
  // Points into the static dash table, or is null for an unbroken line.
  const std::vector<int>* runs_ = nullptr;
  DWORD gapValue_ = 0;
  bool opaqueGaps_ = false;
  unsigned step_ = 0;
  std::vector<POINT> disk_;
};

RECT OrderedSurface(const Canvas& canvas, int left, int top, int right, int bottom) {
  // Corners are sorted in logical coordinates before mapping, so callers may pass them in either
  // order.
  const POINT a = canvas.ToSurface(std::min(left, right), std::min(top, bottom));
  const POINT b = canvas.ToSurface(std::max(left, right), std::max(top, bottom));
  return {a.x, a.y, b.x, b.y};
}

// Draws a shape given by an inside test: the ring the pen covers, then the brush inside it.
template <class Inside>
void DrawShape(Canvas& canvas, const RECT& box, Inside inside) {
  PenPaint pen(canvas, canvas.state().pen);
  const BrushPaint brush = PaintOf(canvas, canvas.state().brush);
  // The outline grows inward by the full pen width, so the shape never extends past the box.
  const LONG inset = pen.none() ? 0 : pen.width();
  canvas.ForEach(box, [&](LONG x, LONG y, DWORD& d) {
    if (!inside(x, y, 0.0)) return;
    // A pixel inside the shape but outside its inset copy belongs to the pen. For a rectangle from
    // 0 to 10 with a pen of 2, column 1 is outline and column 2 is brush.
    if (inset > 0 && !inside(x, y, static_cast<double>(inset))) {
      d = pen.value();
    } else if (!brush.hollow) {
      d = brush.At(x, y);
    }
  });
}

// Even-odd fill of a closed polygon (surface points), pixel centres on the inside.
void FillPolygon(Canvas& canvas, const std::vector<POINT>& points, const BrushPaint& brush) {
  // Fewer than three points enclose no area.
  if (brush.hollow || points.size() < 3) return;
  LONG top = points[0].y, bottom = points[0].y;
  for (const POINT& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<double> crossings;
  for (LONG y = top; y < bottom; ++y) {
    // Vertices have whole coordinates, so a scan line at half a pixel never passes through one.
    const double cy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % points.size()];
      // Only edges with ends on opposite sides of the scan line count. This also drops horizontal
      // edges, so the division below never has a zero divisor.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    // Sorted crossings pair up as entry and exit, which leaves an area that the outline encloses
    // twice unfilled.
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Rounding picks the first pixel whose centre is at or beyond the crossing: 3.75 gives 4,
      // because the centre of pixel 3 is at 3.5. Using the same rule for both ends lets shapes
      // with a common edge meet without overlap.
      const LONG x0 = static_cast<LONG>(std::ceil(crossings[i] - 0.5));
      const LONG x1 = static_cast<LONG>(std::ceil(crossings[i + 1] - 0.5));
      canvas.Span(y, x0, x1, [&](LONG x, LONG py, DWORD& d) { d = brush.At(x, py); });
    }
  }
}

// A shape drawn in a box, for drawing records: its two corners.
void NoteBox(HDC dc, const char16_t* shape, int left, int top, int right, int bottom) {
  const POINT corners[2] = {{left, top}, {right, bottom}};
  NoteDrawnShape(dc, shape, corners, 2);
}

// Shared by LineTo, Polyline and Polygon. LineTo already holds the lock when it calls, so the lock
// must allow the same thread to take it again.
BOOL Outline(HDC dc, const POINT* points, int count, bool closed) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok() || points == nullptr || count < 2) return FALSE;
  NoteDrawnShape(dc, closed ? u"polygon" : u"line", points, static_cast<size_t>(count));
  std::vector<POINT> surface(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) surface[static_cast<size_t>(i)] = canvas.ToSurface(points[i].x, points[i].y);
  // The inside is filled first so that the outline lies on top of it.
  if (closed) FillPolygon(canvas, surface, PaintOf(canvas, canvas.state().brush));
  PenPaint pen(canvas, canvas.state().pen);
  if (pen.none()) return TRUE;
  for (size_t i = 0; i + 1 < surface.size(); ++i) pen.Line(surface[i], surface[i + 1]);
  // The closing line stops short of the first point, which the first segment has already drawn. An
  // open line leaves its last point undrawn.
  if (closed) pen.Line(surface.back(), surface.front());
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC dc, int x, int y, POINT* previous) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return FALSE;
  // The old position is handed out before it is overwritten; a null pointer means the caller does
  // not want it.
  if (previous != nullptr) *previous = context->state.position;
  context->state.position = {x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return FALSE;
  const POINT line[2] = {context->state.position, {x, y}};
  // The position moves after the start point is saved and before drawing, so it changes even if
  // Outline then fails.
  context->state.position = {x, y};
  return Outline(dc, line, 2, false);
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count) { return Outline(dc, points, count, false); }

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count) {
  // Printer DCs branch off before a canvas is made, since their shapes go to the driver as paths.
  if (IsPrinterDc(dc)) return PrinterPolygon(dc, points, count);
  return Outline(dc, points, count, true);
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return FALSE;
  NoteBox(dc, u"rectangle", left, top, right, bottom);
  RECT box = OrderedSurface(canvas, left, top, right, bottom);
  // Without a pen the brush fills one pixel less to the right and below.
  if (Find<Pen>(canvas.state().pen) == nullptr || Find<Pen>(canvas.state().pen)->style == PS_NULL) {
    // With a null pen, a rectangle from 0 to 10 fills pixels 0 to 8; with a pen it covers 0 to 9.
    box.right -= 1;
    box.bottom -= 1;
  }
  DrawShape(canvas, box, [&](LONG x, LONG y, double inset) {
    const LONG i = static_cast<LONG>(inset);
    return x >= box.left + i && x < box.right - i && y >= box.top + i && y < box.bottom - i;
  });
  return TRUE;
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (IsPrinterDc(dc)) return PrinterEllipse(dc, left, top, right, bottom);
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return FALSE;
  NoteBox(dc, u"ellipse", left, top, right, bottom);
  const RECT box = OrderedSurface(canvas, left, top, right, bottom);
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  DrawShape(canvas, box, [&](LONG x, LONG y, double inset) {
    const double ax = rx - inset, ay = ry - inset;
    // Once the pen is as thick as a half axis there is no inner ellipse, so the whole shape takes
    // the pen's colour.
    if (ax <= 0 || ay <= 0) return false;
    // Pixel centres are tested: in a box from 0 to 10, pixel (0, 4) gives 0.81 + 0.01 and is
    // inside, while (0, 0) gives 0.81 + 0.81 and is not.
    const double u = (x + 0.5 - cx) / ax, v = (y + 0.5 - cy) / ay;
    return u * u + v * v <= 1.0;
  });
  return TRUE;
}

BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok()) return FALSE;
  NoteBox(dc, u"round rectangle", left, top, right, bottom);
  const RECT box = OrderedSurface(canvas, left, top, right, bottom);
  // The corner ellipse is limited to the box and its sign ignored: a width of 30 on a box 20 wide
  // gives a radius of 10.
  const double rx = std::min(std::abs(width), static_cast<int>(box.right - box.left)) / 2.0;
  const double ry = std::min(std::abs(height), static_cast<int>(box.bottom - box.top)) / 2.0;
  DrawShape(canvas, box, [&](LONG x, LONG y, double inset) {
    const double l = box.left + inset, r = box.right - inset, t = box.top + inset, b = box.bottom - inset;
    const double px = x + 0.5, py = y + 0.5;
    if (px < l || px > r || py < t || py > b) return false;
    const double ax = rx - inset, ay = ry - inset;
    // With no corner radius left after the inset, the inner edge has square corners and the
    // rectangle test above is enough.
    if (ax <= 0 || ay <= 0) return true;
    // Inside the corner squares, the corner ellipse decides.
    const double ex = px < l + ax ? l + ax : px > r - ax ? r - ax : px;
    const double ey = py < t + ay ? t + ay : py > b - ay ? b - ay : py;
    // Between the corner squares the nearest centre is the pixel itself, so that term is 0 and the
    // pixel passes. Only within a corner square can both terms count.
    const double u = (px - ex) / ax, v = (py - ey) / ay;
    return u * u + v * v <= 1.0;
  });
  return TRUE;
}

}  // extern "C"
