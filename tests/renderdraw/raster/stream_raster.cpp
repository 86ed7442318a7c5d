/*
 * Replays commands in stream order through one Player, since most of them only change state that
 * later ones use. Colours, line width, paint mode and the current point live in the Player; the
 * path, clip, fill rule, dashes and matrix live in the cairo context. Path commands gather a shape
 * until B D paints it or A C turns it into a clip, while rectangles and ellipses bring their own
 * path and paint at once. Where a command has a lower-case twin, the twin carries floats in place
 * of 16-bit integers.
 */
#include "stream_raster.h"

#include <cmath>
#include <memory>

namespace kvt::test {
namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The byte at the given offset is skipped; the three after it are red, green and blue.
Colour Triple(const dump::PayloadView& v, size_t at) { return {v.u8(at + 1) / 255.0, v.u8(at + 2) / 255.0, v.u8(at + 3) / 255.0}; }

// Decodes one B0 delta: sign in bit 6 of the first byte, more bytes while bit 7 is set.
long Delta(const dump::PayloadView& v, size_t* at) {
  // The first byte gives six bits of magnitude and each further byte seven, highest first: 0x81
  // 0x05 is 1 * 128 + 5 = 133, and 0xC1 0x05 is -133. The offset is left just past the number,
  // ready for the next one.
  uint8_t b = v.u8((*at)++);
  const bool negative = (b & 0x40) != 0;
  long m = b & 0x3F;
  while ((b & 0x80) != 0) {
    b = v.u8((*at)++);
    m = m << 7 | (b & 0x7F);
  }
  return negative ? -m : m;
}

// Borrows both the context and the page base, so they must outlive it.
class Player {
 public:
  Player(cairo_t* cr, const cairo_matrix_t* pageBase) : cr_(cr), pageBase_(pageBase) {}

  // Returns false for a command it does not handle, which includes FF EC when there is no page
  // base.
  bool Step(const dump::KvtParsedCommand& c) {
    const dump::PayloadView v(c.payload, c.length);
    const std::string code = dump::CodeText(c.code);
    if (code == "FF EC" && pageBase_ != nullptr) {
      // Row vectors: (x, y) -> (x m11 + y m21 + dx, x m12 + y m22 + dy).
      cairo_matrix_t page;
      cairo_matrix_init(&page, v.f32(0), v.f32(4), v.f32(8), v.f32(12), v.f32(16), v.f32(20));
      cairo_matrix_t placed;
      // cairo applies the first factor first: page matrix, then base. The result replaces the
      // context's matrix, so successive page matrices do not pile up.
      cairo_matrix_multiply(&placed, &page, pageBase_);
      cairo_set_matrix(cr_, &placed);
    } else if (code == "A M") {
      (v.u8(1) == 1 ? pen_ : brush_) = Triple(v, 2);
    } else if (code == "A D") {
      width_ = v.i16(0);
    } else if (code == "A d") {
      width_ = v.f32(0);
    } else if (code == "A E") {
      cairo_set_line_cap(cr_, v.u8(0) == 2 ? CAIRO_LINE_CAP_ROUND : v.u8(0) == 3 ? CAIRO_LINE_CAP_SQUARE
                                                                                  : CAIRO_LINE_CAP_BUTT);
    } else if (code == "A F") {
      cairo_set_line_join(cr_, v.u8(0) == 2 ? CAIRO_LINE_JOIN_ROUND : v.u8(0) == 3 ? CAIRO_LINE_JOIN_BEVEL
                                                                                   : CAIRO_LINE_JOIN_MITER);
    } else if (code == "A H") {
      std::vector<double> dashes;
      // Only style 6 carries dash lengths, counted in byte 3 and stored from byte 8. Any other
      // style leaves the list empty, which makes cairo draw solid lines.
      if (v.u8(0) == 6)
        for (uint8_t i = 0; i < v.u8(3); ++i) dashes.push_back(v.i16(8 + 2 * i));
      cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), dashes.empty() ? 0 : v.i16(1));
    } else if (code == "A J") {
      // cairo uses this rule for clipping to a path as well as for filling.
      cairo_set_fill_rule(cr_, v.u8(0) == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    } else if (code == "A K") {
      mode_ = v.u8(0);
    } else if (code == "A R") {
      // Clips only ever intersect, so this reset is needed before a later clip can reach outside
      // an earlier one.
      cairo_reset_clip(cr_);
    } else if (code == "A B" || code == "A b") {
      const bool f = code == "A b";
      const double l = f ? v.f32(0) : v.i16(0), t = f ? v.f32(4) : v.i16(2);
      const double r = f ? v.f32(8) : v.i16(4), b = f ? v.f32(12) : v.i16(6);
      cairo_new_path(cr_);
      cairo_rectangle(cr_, l, t, r - l, b - t);
      cairo_clip(cr_);
    } else if (code == "A C") {
      // Uses up the path built so far, so a B D straight after it has nothing to paint.
      cairo_clip(cr_);
    } else if (code == "B A") {
      cairo_new_path(cr_);
      x_ = y_ = 0;
    } else if (code == "B B" || code == "B b") {
      x_ = code == "B B" ? v.i16(0) : v.f32(0);
      y_ = code == "B B" ? v.i16(2) : v.f32(4);
      // Remembers where the subpath starts, because closing it takes the current point back there.
      sx_ = x_;
      sy_ = y_;
      cairo_move_to(cr_, x_, y_);
    } else if (code == "B P" || code == "B p") {
      const bool f = code == "B p";
      // Points start at byte 6 and take 4 bytes each, or 8 as floats, so the second integer point
      // is at bytes 10 and 12.
      for (uint16_t i = 0; i < v.u16(0); ++i) {
        x_ = f ? v.f32(6 + 8 * i) : v.i16(6 + 4 * i);
        y_ = f ? v.f32(10 + 8 * i) : v.i16(8 + 4 * i);
        cairo_line_to(cr_, x_, y_);
      }
    } else if (code == "B 0") {
      // The deltas start at the payload offset held in bytes 6 to 9, and each pair is relative to
      // the point before it, which is why every path command keeps x_ and y_ up to date.
      size_t at = v.u32(6);
      for (uint16_t i = 0; i < v.u16(0); ++i) {
        x_ += Delta(v, &at);
        y_ += Delta(v, &at);
        cairo_line_to(cr_, x_, y_);
      }
    } else if (code == "B U" || code == "B u") {
      const bool f = code == "B u";
      // Counts points, three to a curve; the second curve starts at i = 3, with its first integer
      // x at byte 18.
      for (uint32_t i = 0; i < 3u * v.u16(0); i += 3) {
        double p[6];
        for (int k = 0; k < 3; ++k) {
          p[2 * k] = f ? v.f32(6 + 8 * (i + k)) : v.i16(6 + 4 * (i + k));
          p[2 * k + 1] = f ? v.f32(10 + 8 * (i + k)) : v.i16(8 + 4 * (i + k));
        }
        cairo_curve_to(cr_, p[0], p[1], p[2], p[3], p[4], p[5]);
        x_ = p[4];
        y_ = p[5];
      }
    } else if (code == "B C") {
      cairo_close_path(cr_);
      x_ = sx_;
      y_ = sy_;
    } else if (code == "B D") {
      Paint();
    } else if (code == "C G" || code == "C g") {
      const bool f = code == "C g";
      const double l = f ? v.f32(0) : v.i16(0), t = f ? v.f32(4) : v.i16(2);
      const double r = f ? v.f32(8) : v.i16(4), b = f ? v.f32(12) : v.i16(6);
      cairo_new_path(cr_);
      cairo_rectangle(cr_, l, t, r - l, b - t);
      Paint();
    } else if (code == "C C" || code == "C c") {
      const bool f = code == "C c";
      const double cx = f ? v.f32(0) : v.i16(0), cy = f ? v.f32(4) : v.i16(2);
      const double rx = f ? v.f32(8) : v.i16(4), ry = f ? v.f32(12) : v.i16(6);
      cairo_new_path(cr_);
      // The scale must be undone before Paint, or the pen would be stretched with the radii.
      cairo_save(cr_);
      cairo_translate(cr_, cx, cy);
      cairo_scale(cr_, rx, ry);
      cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr_);
      Paint();
    } else if (code == "C Q" || code == "C q") {
      Image(v, code == "C q");
    } else {
      return false;
    }
    return true;
  }

 private:
  // Mode 1 strokes, 2 fills and 3 fills and then strokes, so the outline lies on top. Any other
  // mode just discards the path.
  void Paint() {
    if (mode_ == 2 || mode_ == 3) {
      cairo_set_source_rgb(cr_, brush_.r, brush_.g, brush_.b);
      mode_ == 3 ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    }
    if (mode_ == 1 || mode_ == 3) {
      cairo_set_source_rgb(cr_, pen_.r, pen_.g, pen_.b);
      cairo_set_line_width(cr_, width_ < 1 ? 1 : width_);
      cairo_stroke(cr_);
    }
    cairo_new_path(cr_);
  }

  // RGB images: 8 bits per component, rows top first, placed by the inverse of their matrix.
  void Image(const dump::PayloadView& v, bool f) {
    // In the float form the fields after the matrix lie 16 bytes further on.
    const size_t shift = f ? 16 : 0;
    const double x = f ? v.f32(0) : v.i16(0), y = f ? v.f32(4) : v.i16(2);
    const double m11 = f ? v.f32(8) : v.i16(4), m22 = f ? v.f32(20) : v.i16(10);
    const int w = v.u16(16 + shift), h = v.u16(18 + shift);
    // The matrix terms are divided by below, so zero is turned away here along with empty images
    // and other pixel formats.
    if (v.u8(27 + shift) != 4 || w == 0 || h == 0 || m11 == 0 || m22 == 0) return;
    const size_t data = v.u32(48 + shift);
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* pixels = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        // Rows are packed without padding, three bytes a pixel: with w = 400, row 2, column 5
        // starts 805 * 3 = 2415 bytes into the data.
        const size_t at = data + (static_cast<size_t>(row) * w + col) * 3;
        auto* p = reinterpret_cast<uint32_t*>(pixels + row * stride) + col;
        *p = static_cast<uint32_t>(v.u8(at)) << 16 | static_cast<uint32_t>(v.u8(at + 1)) << 8 | v.u8(at + 2);
      }
    // cairo must be told that the pixels were written directly, not through its own calls.
    cairo_surface_mark_dirty(img);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // The matrix leads from page to image pixels, so its inverse sizes the picture: 0.25 draws
    // each image pixel 4 units wide.
    cairo_scale(cr_, 1 / m11, 1 / m22);
    cairo_set_source_surface(cr_, img, 0, 0);
    // Matches the filter of the script's raster; smoothing in only one of them would show up as
    // differing pixels.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, 0, 0, w, h);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(img);
  }

  cairo_t* cr_;
  const cairo_matrix_t* pageBase_;
  Colour pen_, brush_;
  // Until the stream says otherwise, shapes are stroked in black, one unit wide.
  double width_ = 1;
  int mode_ = 1;
  double x_ = 0, y_ = 0, sx_ = 0, sy_ = 0;
};

}  // namespace

// Player state starts afresh with each call, but clip, matrix and line style stay in the context
// afterwards, so a caller that draws again must save and restore around it. A skipped command is
// listed once per occurrence.
void DrawKvtCommands(cairo_t* cr, const std::vector<dump::KvtParsedCommand>& commands,
                     std::vector<std::string>* skipped, const cairo_matrix_t* pageBase) {
  Player player(cr, pageBase);
  for (const auto& c : commands)
    if (!player.Step(c) && skipped != nullptr) skipped->push_back(dump::CodeText(c.code));
}

}  // namespace kvt::test
