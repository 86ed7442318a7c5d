// The drawing's geometry checked from outside: each job script is drawn straight with cairo, and the
// stream kvtrender makes of it is drawn with cairo command by command; the two rasters must agree.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "script_raster.h"
#include "stream_raster.h"
#include "stream_reader.h"

namespace kvt::test {
namespace {

constexpr int kSide = 600;       // raster pixels
constexpr double kRasterScale = 0.25;  // raster pixels per device pixel: a 2400-pixel square of the page
constexpr int kInkDifference = 96;

struct Raster {
  Raster() : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide)), cr(cairo_create(surface)) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, kRasterScale, kRasterScale);
  }
  ~Raster() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  uint32_t at(int x, int y) const {
    cairo_surface_flush(surface);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                             y * cairo_image_surface_get_stride(surface))[x];
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

int Difference(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return d;
}

bool Inked(uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }

// The first page's drawing commands: from the page start to the end of the page.
std::vector<dump::KvtParsedCommand> FirstPage(const std::vector<uint8_t>& stream) {
  std::vector<dump::KvtIssue> issues;
  std::vector<dump::KvtParsedCommand> page;
  bool in = false;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    const std::string code = dump::CodeText(c.code);
    if (code == "FF ED") in = true;
    else if (code == "FF EB") break;
    else if (in) page.push_back(c);
  }
  return page;
}

struct Case {
  const char* name;
  const char* script;
};

const Case kCases[] = {
    {"thin and wide lines", "line 100 100 2000 150\npen 40 255 0 0\nline 200 400 1800 1900\n"},
    {"dashes", "pen 30 0 0 255\ndash 120 60\nline 100 300 2200 300\nline 300 500 300 2200\n"},
    {"rectangle and ellipse", "fill 0 128 0\nrect 100 100 1100 900\nellipse 1200 200 2300 1500\n"},
    {"outlined shapes", "fill 255 255 0\npen 24 0 0 0\noutline on\nrect 200 200 1000 1000\nellipse 1100 1100 2200 2000\n"},
    {"alternate star", "fill 0 0 200\npolygon 1200 100 1700 2200 200 800 2200 800 700 2200\n"},
    {"winding star", "fill 0 0 200\nfillrule winding\npolygon 1200 100 1700 2200 200 800 2200 800 700 2200\n"},
    {"curve", "pen 20 200 0 0\ncurve 100 2000 600 100 1800 100 2300 2000\n"},
    {"rectangle clip", "fill 200 0 0\nclip rect 500 500 1500 1500\nellipse 100 100 2300 2300\n"},
    {"ellipse clip", "fill 0 0 0\nclip ellipse 300 300 2000 1800\nrect 100 100 2300 2300\n"},
    {"clip kept between shapes", "fill 90 90 90\nclip ellipse 0 0 2400 2400\nrect 0 0 1200 1200\nrect 1200 1200 2400 2400\n"},
    {"stretched image", "image 200 300 1600 1200\n"},
    {"image under a clip", "clip rect 0 0 1000 2400\nimage 400 400 1200 800\n"},
};

TEST(RasterOracle, TheStreamDrawsWhatTheScriptSays) {
  for (const Case& c : kCases) {
    print::JobScript job;
    std::string error;
    ASSERT_TRUE(print::ParseJobScript(std::string("page\n") + c.script, &job, &error)) << c.name << ": " << error;
    engine::Reset();
    const print::PlayResult played = print::PlayJob(job);
    ASSERT_TRUE(played.ok) << c.name << ": " << played.error;

    Raster expected, got;
    DrawScriptPage(expected.cr, job.pages[0]);
    std::vector<std::string> skipped;
    DrawKvtCommands(got.cr, FirstPage(played.stream), &skipped);
    long inked = 0, wrong = 0, streamInked = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint32_t a = expected.at(x, y), b = got.at(x, y);
        if (Inked(a) || Inked(b)) ++inked;
        if (Inked(b)) ++streamInked;
        if (Difference(a, b) > kInkDifference) ++wrong;
      }
    ASSERT_GT(streamInked, inked / 2) << c.name << ": the stream drew little of it; not drawn: " << skipped.size();
    // Edges may differ by their antialiasing; anything more is a geometry fault.
    EXPECT_LT(static_cast<double>(wrong) / inked, 0.01) << c.name << ": " << wrong << " of " << inked << " pixels";
    if (std::getenv("KVT_ORACLE_PNG") != nullptr) {
      cairo_surface_write_to_png(expected.surface, (std::string(c.name) + "-script.png").c_str());
      cairo_surface_write_to_png(got.surface, (std::string(c.name) + "-stream.png").c_str());
    }
  }
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

// The sample 4-up job's settings (four pages to a side, two-sided, output paper as the input paper)
// with a coloured page each: on the first side, read as a person holds the sheet, page 1 is top left,
// page 2 top right, page 3 bottom left and page 4 bottom right; each lies whole in its quarter.
TEST(RasterOracle, FourUpPagesFillTheSideRowByRowFromTheTopLeft) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/nup4_duplex.job");
  std::stringstream text;
  text << in.rdbuf();
  print::JobScript job;
  std::string error;
  ASSERT_TRUE(print::ParseJobScript(text.str(), &job, &error)) << error;
  const char* pages =
      "page\nfill 255 0 0\nrect 500 500 4000 6000\n"
      "page\nfill 0 255 0\nrect 500 500 4000 6000\n"
      "page\nfill 0 0 255\nrect 500 500 4000 6000\n"
      "page\nfill 0 0 0\nrect 500 500 4000 6000\n"
      "page\nfill 255 0 255\nrect 500 500 4000 6000\n";
  print::JobScript coloured;
  ASSERT_TRUE(print::ParseJobScript(pages, &coloured, &error)) << error;
  job.pages = coloured.pages;
  engine::Reset();
  const print::PlayResult played = print::PlayJob(job);
  ASSERT_TRUE(played.ok) << played.error;

  // The sheet in 1/72 inch, y upwards, to raster pixels at half a point each, y downwards.
  constexpr double kSheetWidth = 595.3, kSheetHeight = 841.9, kHalfPoint = 0.5;
  const int w = static_cast<int>(kSheetWidth * kHalfPoint), h = static_cast<int>(kSheetHeight * kHalfPoint);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_matrix_t base;
  cairo_matrix_init(&base, kHalfPoint, 0, 0, -kHalfPoint, 0, kSheetHeight * kHalfPoint);
  DrawKvtCommands(cr, FirstPage(played.stream), nullptr, &base);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (std::getenv("KVT_ORACLE_PNG") != nullptr) cairo_surface_write_to_png(surface, "four-up-stream.png");

  const uint32_t colours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFF00FF};
  long counts[5] = {};
  int quarter[5] = {-1, -1, -1, -1, -1};  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
  bool split[5] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                           y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
      for (int i = 0; i < 5; ++i) {
        if (p != colours[i]) continue;
        ++counts[i];
        const int q = (x >= w / 2 ? 1 : 0) + (y >= h / 2 ? 2 : 0);
        if (quarter[i] >= 0 && quarter[i] != q) split[i] = true;
        quarter[i] = q;
      }
    }
  cairo_surface_destroy(surface);
  for (int i = 0; i < 4; ++i) {
    // A page's rectangle covers most of a quarter: at 1/4 scale it is well over a tenth of it.
    EXPECT_GT(counts[i], static_cast<long>(w) * h / 40) << "page " << i + 1;
    EXPECT_FALSE(split[i]) << "page " << i + 1 << " spreads over two quarters";
    EXPECT_EQ(quarter[i], i) << "page " << i + 1;
  }
  EXPECT_EQ(counts[4], 0) << "page 5 belongs to the back of the sheet";
}

}  // namespace
}  // namespace kvt::test
