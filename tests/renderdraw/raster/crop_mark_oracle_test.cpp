// Crop marks of a poster sheet checked from outside: the stream's marks drawn with cairo against
// marks drawn where a reader of the sheet expects them, 10 mm L shapes in the corners and ticks at
// the middle of each edge.
#include <gtest/gtest.h>

#include <cairo.h>

#include "renderdraw/draw_fixture.h"
#include "stream_raster.h"
#include "winnt4.0/render/geometry/poster.h"

namespace kvt::test {
namespace {

constexpr double kCropMarkScale = 0.1;
constexpr double kMark = 600 / 25.4 * 10;  // 10 mm at 600 dots per inch

class CropMarkOracle : public DrawTest {};

TEST_F(CropMarkOracle, MarksSitInTheCornersAndMiddles) {
  stream::LayoutInfo& layout = pdev()->layoutInfo;
  layout.resolutionX = layout.resolutionY = 600;
  layout.outputPaper.imageableWidth = 2000;
  layout.outputPaper.imageableLength = 2800;
  ASSERT_EQ(render::pstrJob_drawPosterTonbo(pdev()), 0);
  stream::psflush(s());
  const std::vector<BYTE>& bytes = engine::RecordedOutput(Printer()).bytes;
  std::vector<dump::KvtIssue> issues;
  const auto commands = dump::SplitStream(bytes.data(), bytes.size(), issues);

  const double a = 2000 * 600 / 254.0, b = 2800 * 600 / 254.0;
  const int w = static_cast<int>(a * kCropMarkScale) + 2, h = static_cast<int>(b * kCropMarkScale) + 2;
  cairo_surface_t* g = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_t* e = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  for (cairo_surface_t* sf : {g, e}) {
    cairo_t* cr = cairo_create(sf);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_t* got = cairo_create(g);
  cairo_scale(got, kCropMarkScale, kCropMarkScale);
  DrawKvtCommands(got, commands, nullptr);
  cairo_destroy(got);
  cairo_t* expected = cairo_create(e);
  cairo_scale(expected, kCropMarkScale, kCropMarkScale);
  cairo_set_source_rgb(expected, 0, 0, 0);
  cairo_set_line_width(expected, 2);
  const double dashes[2] = {40, 10};
  cairo_set_dash(expected, dashes, 2, 0);
  cairo_set_line_cap(expected, CAIRO_LINE_CAP_BUTT);
  const double inset = 2;  // half the pen, so the mark's edge is the sheet's edge
  for (double x : {inset, a - inset})
    for (double y : {inset, b - inset}) {
      const double dx = x < a / 2 ? kMark : -kMark, dy = y < b / 2 ? kMark : -kMark;
      cairo_move_to(expected, x, y);
      cairo_line_to(expected, x + dx, y);
      cairo_move_to(expected, x, y);
      cairo_line_to(expected, x, y + dy);
    }
  for (double y : {inset, b - inset}) {
    cairo_move_to(expected, a / 2 - kMark / 2, y);
    cairo_line_to(expected, a / 2 + kMark / 2, y);
  }
  for (double x : {inset, a - inset}) {
    cairo_move_to(expected, x, b / 2 - kMark / 2);
    cairo_line_to(expected, x, b / 2 + kMark / 2);
  }
  cairo_stroke(expected);
  cairo_destroy(expected);
  cairo_surface_flush(g);
  cairo_surface_flush(e);
  long inkedGot = 0, inkedExpected = 0, wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto px = [&](cairo_surface_t* sf) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sf) +
                                                 y * cairo_image_surface_get_stride(sf))[x] & 0xFF;
      };
      const bool ig = px(g) < 250, ie = px(e) < 250;  // any ink: the marks are a fifth of a raster pixel wide
      inkedGot += ig;
      inkedExpected += ie;
      wrong += ig != ie;
    }
  cairo_surface_destroy(g);
  cairo_surface_destroy(e);
  ASSERT_GT(inkedExpected, 0);
  EXPECT_GT(inkedGot, inkedExpected / 2);
  EXPECT_LT(static_cast<double>(wrong) / inkedExpected, 0.1) << wrong << " of " << inkedExpected;
}

}  // namespace
}  // namespace kvt::test
