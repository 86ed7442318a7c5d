/*
 * Each operation runs inside its own cairo save and restore, so its clip, colour, dashes and line
 * style end with it. The clip is set first, then the shape's path is built and handed to Paint,
 * which fills it, strokes it or does both. Images bypass Paint and are scaled from their own
 * pixels into their box. Text and coded images leave no mark.
 */
#include "script_raster.h"

#include <cmath>

#include "png_image.h"

namespace kvt::test {
namespace {

// The low byte is red and the third byte blue, so 0x0000FF is pure red.
void Source(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb >> 16 & 0xFF) / 255.0);
}

// Scales a unit circle to the box. The restore comes before any stroke, so the pen is not
// stretched with it; cairo keeps the path across a restore.
void EllipsePath(cairo_t* cr, const int32_t* box) {
  cairo_save(cr);
  cairo_translate(cr, (box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0);
  cairo_scale(cr, (box[2] - box[0]) / 2.0, (box[3] - box[1]) / 2.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// cairo_clip intersects with the clip in force and consumes the path; the caller's restore lifts
// it again.
void Clip(cairo_t* cr, const print::ClipChoice& clip) {
  if (clip.kind == print::ClipKind::None) return;
  if (clip.kind == print::ClipKind::Rect)
    cairo_rectangle(cr, clip.box[0], clip.box[1], clip.box[2] - clip.box[0], clip.box[3] - clip.box[1]);
  else
    EllipsePath(cr, clip.box);
  cairo_clip(cr);
}

// Lines and curves pass filled as false and are always stroked; closed shapes are stroked only
// when outlined.
void Paint(cairo_t* cr, const print::DrawOp& op, bool filled) {
  const bool fill = filled && op.fill.kind == print::FillKind::Solid;
  const bool stroke = !filled || op.outline;
  if (fill) {
    Source(cr, op.fill.color);
    cairo_set_fill_rule(cr, op.fill.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    // A plain fill consumes the path, so it must be preserved when the outline still has to
    // follow.
    stroke ? cairo_fill_preserve(cr) : cairo_fill(cr);
  }
  if (stroke) {
    Source(cr, op.pen.color);
    // A pen width of 0 still draws a line one unit wide.
    cairo_set_line_width(cr, op.pen.width > 0 ? op.pen.width : 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    std::vector<double> dashes(op.pen.dashes.begin(), op.pen.dashes.end());
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_stroke(cr);
  }
  // Drops a path that was neither filled nor stroked, which would otherwise join the next shape.
  cairo_new_path(cr);
}

// The picture of an image statement: its PNG file, or the generated picture the player draws.
cairo_surface_t* Picture(const print::DrawOp& op) {
  if (!op.file.empty()) return cairo_image_surface_create_from_png(op.file.c_str());
  const LONG w = op.v[2], h = op.v[3];
  // A quarter of the drawn size, but at least one pixel: 1600 by 1200 gives 400 by 300.
  engine::Owned<SURFOBJ> bitmap = print::GeneratedBitmap(std::max<LONG>(1, w / 4), std::max<LONG>(1, h / 4));
  const int bw = bitmap->sizlBitmap.cx, bh = bitmap->sizlBitmap.cy;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bw, bh);
  unsigned char* pixels = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  for (int y = 0; y < bh; ++y) {
    const BYTE* row = engine::BitmapRow(bitmap.get(), y);
    // Bitmap rows hold blue, green, red; cairo's RGB24 wants red in bits 16 to 23.
    for (int x = 0; x < bw; ++x)
      reinterpret_cast<uint32_t*>(pixels + y * stride)[x] = uint32_t{row[3 * x + 2]} << 16 | row[3 * x + 1] << 8 | row[3 * x];
  }
  cairo_surface_mark_dirty(img);
  return img;
}

void Image(cairo_t* cr, const print::DrawOp& op) {
  cairo_surface_t* img = Picture(op);
  const int bw = cairo_image_surface_get_width(img), bh = cairo_image_surface_get_height(img);
  // An unreadable PNG gives an error surface of size 0, which ends here before the divisions
  // below.
  if (bw == 0 || bh == 0) {
    cairo_surface_destroy(img);
    return;
  }
  const LONG w = op.v[2], h = op.v[3];
  cairo_save(cr);
  cairo_translate(cr, op.v[0], op.v[1]);
  cairo_scale(cr, static_cast<double>(w) / bw, static_cast<double>(h) / bh);
  cairo_set_source_surface(cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, bw, bh);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(img);
}

}  // namespace

void DrawScriptPage(cairo_t* cr, const std::vector<print::DrawOp>& ops) {
  for (const print::DrawOp& op : ops) {
    cairo_save(cr);
    Clip(cr, op.clip);
    // cairo_arc draws a line from any current point, so the path must start empty.
    cairo_new_path(cr);
    switch (op.kind) {
      case print::DrawKind::Line:
        cairo_move_to(cr, op.v[0], op.v[1]);
        cairo_line_to(cr, op.v[2], op.v[3]);
        Paint(cr, op, false);
        break;
      case print::DrawKind::Rect:
        cairo_rectangle(cr, op.v[0], op.v[1], op.v[2] - op.v[0], op.v[3] - op.v[1]);
        Paint(cr, op, true);
        break;
      case print::DrawKind::Ellipse:
        EllipsePath(cr, op.v);
        Paint(cr, op, true);
        break;
      case print::DrawKind::Polygon:
      case print::DrawKind::Curve: {
        const auto& p = op.points;
        cairo_move_to(cr, p[0], p[1]);
        if (op.kind == print::DrawKind::Curve) {
          cairo_curve_to(cr, p[2], p[3], p[4], p[5], p[6], p[7]);
        } else {
          // Points are flat x, y pairs; an unpaired last number is ignored.
          for (size_t i = 2; i + 1 < p.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
          cairo_close_path(cr);
        }
        Paint(cr, op, op.kind == print::DrawKind::Polygon);
        break;
      }
      case print::DrawKind::Image:
        Image(cr, op);
        break;
      case print::DrawKind::Text:
      case print::DrawKind::CodedImage:  // decoded by the device, not drawn by the oracle
        break;
    }
    cairo_restore(cr);
  }
}

}  // namespace kvt::test
