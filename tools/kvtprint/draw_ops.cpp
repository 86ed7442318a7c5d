/*
 * Turns one parsed operation into the objects a Windows NT display driver takes (path, clip, pen,
 * brush, bitmap) and calls the matching Drv entry directly. PlayDrawOp picks the geometry from the
 * operation's kind; lines and closed shapes then meet in DrawShape, which chooses between fill,
 * stroke and both, while pictures go through DrawImage. The engine objects are held by Owned
 * wrappers or by locals that outlast the driver call, since the driver gets bare pointers to them.
 * The driver's answer comes back as a bool.
 */
#include "draw_ops.h"

#include <cmath>
#include <vector>

#include "coded_image.h"
#include "platform/engine/engine_draw_hooks.h"
#include "png_image.h"
#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::print {
namespace {

using engine::Owned;

// A MIX holds the foreground mix in its low byte and the background mix in the next, so copy-pen
// (0x0D) stands in both.
constexpr MIX kCopyPen = 0x0D0D;
constexpr ULONG kFillAlternate = 1;
constexpr ULONG kFillWinding = 2;
constexpr ULONG kWhite = 0xFFFFFF;
constexpr LONG kGeneratedScale = 4;  // generated pictures have a quarter of their drawn size
constexpr double kKappa = 0.5522847498;  // control-point distance of a quarter ellipse

// Pixels to 28.4 fixed point, 16 units to a pixel: 2.5 becomes 40. The script's coordinate limit
// of 1000000 gives 16000000, well inside a 32-bit FIX.
POINTFIX Fix(double x, double y) {
  return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
}

// The box is left, top, right, bottom, so its last two numbers are a corner, not a size as for an
// image. Closing the figure gives the stroke a join at the starting corner instead of two line
// ends.
Owned<PATHOBJ> RectPath(const int32_t* box) {
  Owned<PATHOBJ> path(EngCreatePath());
  const POINTFIX rest[3] = {Fix(box[2], box[1]), Fix(box[2], box[3]), Fix(box[0], box[3])};
  PATHOBJ_bMoveTo(path.get(), Fix(box[0], box[1]));
  PATHOBJ_bPolyLineTo(path.get(), rest, 3);
  PATHOBJ_bCloseFigure(path.get());
  return path;
}

// Four Bezier quarters, starting at the right end and turning clockwise on the page.
Owned<PATHOBJ> EllipsePath(const int32_t* box) {
  Owned<PATHOBJ> path(EngCreatePath());
  // Halves are kept as doubles, so a box from 0 to 5 has its centre at 2.5, which Fix still holds
  // exactly.
  const double cx = (box[0] + box[2]) / 2.0, cy = (box[1] + box[3]) / 2.0;
  const double rx = (box[2] - box[0]) / 2.0, ry = (box[3] - box[1]) / 2.0;
  const double kx = rx * kKappa, ky = ry * kKappa;
  // Each quarter takes three points, two controls and an end; the last end is the starting point
  // again. With a radius of 100 the controls lie about 55.2 from the axis.
  const POINTFIX curves[12] = {
      Fix(cx + rx, cy + ky), Fix(cx + kx, cy + ry), Fix(cx, cy + ry), Fix(cx - kx, cy + ry),
      Fix(cx - rx, cy + ky), Fix(cx - rx, cy),      Fix(cx - rx, cy - ky), Fix(cx - kx, cy - ry),
      Fix(cx, cy - ry),      Fix(cx + kx, cy - ry), Fix(cx + rx, cy - ky), Fix(cx + rx, cy)};
  PATHOBJ_bMoveTo(path.get(), Fix(cx + rx, cy));
  PATHOBJ_bPolyBezierTo(path.get(), curves, 12);
  PATHOBJ_bCloseFigure(path.get());
  engine::MarkPathEllipse(path.get());
  return path;
}

// Needs at least one point, which becomes the start. A curve stays open and must leave a multiple
// of three points after the start: the parser's 4 points leave 3. A polygon is closed back to its
// start.
Owned<PATHOBJ> PointsPath(const std::vector<int32_t>& xy, bool curve) {
  Owned<PATHOBJ> path(EngCreatePath());
  std::vector<POINTFIX> rest;
  for (size_t i = 2; i + 1 < xy.size(); i += 2) rest.push_back(Fix(xy[i], xy[i + 1]));
  PATHOBJ_bMoveTo(path.get(), Fix(xy[0], xy[1]));
  if (curve) {
    PATHOBJ_bPolyBezierTo(path.get(), rest.data(), static_cast<ULONG>(rest.size()));
  } else {
    PATHOBJ_bPolyLineTo(path.get(), rest.data(), static_cast<ULONG>(rest.size()));
    PATHOBJ_bCloseFigure(path.get());
  }
  return path;
}

// Null means no clipping, which the driver entries accept in place of a clip object.
Owned<CLIPOBJ> ClipOf(const ClipChoice& clip) {
  switch (clip.kind) {
    case ClipKind::Rect:
      return Owned<CLIPOBJ>(engine::CreateRectClip(RECTL{clip.box[0], clip.box[1], clip.box[2], clip.box[3]}));
    case ClipKind::Ellipse:
      return Owned<CLIPOBJ>(engine::CreatePathClip(EllipsePath(clip.box).get()));
    case ClipKind::None:
      break;
  }
  return nullptr;
}

// The pen's attributes: a cosmetic one-pixel line for width 0, else a geometric line with round ends.
struct Pen {
  LINEATTRS attrs{};
  // attrs.pstyle points into this vector, so it must stay unchanged and alive until the driver
  // call returns.
  std::vector<FLOAT_LONG> style;
  // The identity transform makes a geometric pen's width and dash lengths count in device pixels.
  Owned<XFORMOBJ> xform{engine::CreateXform(XFORML{1, 0, 0, 1, 0, 0})};
  Owned<BRUSHOBJ> brush;

  explicit Pen(const PenChoice& pen) : brush(engine::CreateSolidBrush(pen.color)) {
    // Width and dashes are FLOAT_LONG unions: a geometric line reads the float member, a cosmetic
    // one the integer. Both must be written by the same choice, or the driver would read a float's
    // bits as a length.
    const bool geometric = pen.width > 0;
    attrs.fl = geometric ? LA_GEOMETRIC : 0;
    attrs.iJoin = JOIN_ROUND;
    attrs.iEndCap = ENDCAP_ROUND;
    attrs.eMiterLimit = 10.0f;
    if (geometric)
      attrs.elWidth.e = static_cast<FLOATL>(pen.width);
    else
      attrs.elWidth.l = 1;
    for (int32_t d : pen.dashes) {
      FLOAT_LONG v;
      if (geometric)
        v.e = static_cast<FLOATL>(d);
      else
        v.l = d;
      style.push_back(v);
    }
    // Taken after the loop, because push_back may move the buffer that pstyle is to point at.
    attrs.cstyle = static_cast<ULONG>(style.size());
    attrs.pstyle = style.empty() ? nullptr : style.data();
  }
};

// The fill's brush; a hatch is realized by the driver when it first asks for it.
struct Fill {
  // Declared before the brush so that it is destroyed after it: the hatch brush is created with a
  // pointer to this table.
  Owned<XLATEOBJ> xlate;
  Owned<BRUSHOBJ> brush;

  Fill(const FillChoice& fill, SURFOBJ* surface) {
    if (fill.kind == FillKind::Hatch) {
      // Index 0 gives white and index 1 the chosen colour, the two values of the hatch pattern.
      xlate.reset(engine::CreateTableXlate({kWhite, fill.color}));
      brush.reset(engine::CreateHatchBrush(fill.hatch, xlate.get(), surface, &DrvRealizeBrush));
    } else {
      brush.reset(engine::CreateSolidBrush(fill.color));
    }
  }
};

// Lines and curves pass filled as false: they are stroked whatever the outline setting and never
// filled. Closed shapes are filled unless the fill is none, and stroked when outline is on.
bool DrawShape(SURFOBJ* surface, PATHOBJ* path, const DrawOp& op, bool filled) {
  Owned<CLIPOBJ> clip = ClipOf(op.clip);
  Pen pen(op.pen);
  const bool fill = filled && op.fill.kind != FillKind::None;
  const bool stroke = !filled || op.outline;
  const ULONG mode = op.fill.winding ? kFillWinding : kFillAlternate;
  Fill brush(op.fill, surface);
  POINTL origin{0, 0};
  if (fill && stroke)
    return DrvStrokeAndFillPath(surface, path, clip.get(), pen.xform.get(), pen.brush.get(), &pen.attrs,
                                brush.brush.get(), &origin, kCopyPen, mode) == TRUE;
  if (fill) return DrvFillPath(surface, path, clip.get(), brush.brush.get(), &origin, kCopyPen, mode) == TRUE;
  // A closed shape with neither fill nor outline draws nothing and counts as a success, without a
  // driver call.
  if (!stroke) return true;
  return DrvStrokePath(surface, path, clip.get(), pen.xform.get(), pen.brush.get(), &origin, &pen.attrs, kCopyPen) ==
         TRUE;
}

// An image: copied when its size is the drawn size and no raster operation is asked for, else
// stretched, or drawn by DrvBitBlt with the operation (and the fill's brush).
bool DrawImage(SURFOBJ* surface, const DrawOp& op, std::string* error) {
  const LONG w = op.v[2], h = op.v[3];
  // A generated picture of 400 by 200 is made 100 by 50 and stretched. The lower bound of 1 keeps
  // a drawn width below 4 from giving an empty bitmap.
  Owned<SURFOBJ> bitmap = op.file.empty()
                              ? GeneratedBitmap(std::max<LONG>(1, w / kGeneratedScale), std::max<LONG>(1, h / kGeneratedScale))
                              : ReadPngBitmap(op.file, error);
  if (!bitmap) return false;
  Owned<XLATEOBJ> xlate(engine::CreateSwapRedBlueXlate());
  Owned<CLIPOBJ> clip = ClipOf(op.clip);
  RECTL target{op.v[0], op.v[1], op.v[0] + w, op.v[1] + h};
  POINTL from{0, 0};
  const SIZEL size = bitmap->sizlBitmap;
  // 0xCCCC is the plain source copy, 0xCC for foreground and background alike. DrvBitBlt does not
  // scale: the target's size is read from the bitmap's top left corner.
  if (op.rop != 0xCCCC) {
    Fill brush(op.fill, surface);
    return DrvBitBlt(surface, bitmap.get(), nullptr, clip.get(), xlate.get(), &target, &from, nullptr,
                     brush.brush.get(), &from, op.rop) == TRUE;
  }
  if (size.cx == w && size.cy == h)
    return DrvCopyBits(surface, bitmap.get(), clip.get(), xlate.get(), &target, &from) == TRUE;
  RECTL source{0, 0, size.cx, size.cy};
  return DrvStretchBlt(surface, bitmap.get(), nullptr, clip.get(), xlate.get(), nullptr, nullptr, &target, &source,
                       nullptr, 0) == TRUE;
}

}  // namespace

// The path temporaries below live until their return statement ends, so they outlast the driver
// call. Text is not drawn here and returns false; the job player sends it to PlayTextOp instead.
bool PlayDrawOp(SURFOBJ* surface, const DrawOp& op, std::string* error) {
  switch (op.kind) {
    case DrawKind::Line: {
      Owned<PATHOBJ> path(EngCreatePath());
      const POINTFIX end = Fix(op.v[2], op.v[3]);
      PATHOBJ_bMoveTo(path.get(), Fix(op.v[0], op.v[1]));
      PATHOBJ_bPolyLineTo(path.get(), &end, 1);
      return DrawShape(surface, path.get(), op, false);
    }
    case DrawKind::Rect:
      return DrawShape(surface, RectPath(op.v).get(), op, true);
    case DrawKind::Ellipse:
      return DrawShape(surface, EllipsePath(op.v).get(), op, true);
    case DrawKind::Polygon:
      return DrawShape(surface, PointsPath(op.points, false).get(), op, true);
    case DrawKind::Curve:
      return DrawShape(surface, PointsPath(op.points, true).get(), op, false);
    case DrawKind::Image:
      return DrawImage(surface, op, error);
    case DrawKind::CodedImage:
      return SendCodedImage(surface, op.file, op.v[0], op.v[1], op.v[2], error);
    case DrawKind::Text:
      break;
  }
  return false;
}

}  // namespace kvt::print
