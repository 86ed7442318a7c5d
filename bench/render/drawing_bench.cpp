// A vector page of 100k segments and a 2480 x 3508 24-bit image: kvtrender's whole road from the job
// script to the KVT stream, against cairo's PostScript surface drawing the same page. The ratio of
// the two times is what to watch.
#include <benchmark/benchmark.h>

#include <cairo-ps.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "script_raster.h"

namespace {

using namespace kvt::print;

constexpr int kSegments = 100000;
constexpr int kImageWidth = 2480;
constexpr int kImageHeight = 3508;

// A 24-bit gradient PNG of the image's size, written once.
std::string ImageFile() {
  static const std::string path = [] {
    const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/kvt_bench_page.png";
    std::vector<png_byte> rgb(static_cast<size_t>(kImageWidth) * kImageHeight * 3);
    for (int y = 0; y < kImageHeight; ++y)
      for (int x = 0; x < kImageWidth; ++x) {
        png_byte* p = &rgb[(static_cast<size_t>(y) * kImageWidth + x) * 3];
        p[0] = static_cast<png_byte>(x * 255 / kImageWidth);
        p[1] = static_cast<png_byte>((x ^ y) & 0xFF);
        p[2] = static_cast<png_byte>(y * 255 / kImageHeight);
      }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kImageWidth;
    image.height = kImageHeight;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr);
    return file;
  }();
  return path;
}

JobScript VectorPage() {
  JobScript job;
  job.pages.emplace_back();
  DrawOp zigzag{};
  zigzag.kind = DrawKind::Polygon;
  zigzag.fill.color = 0x804020;
  for (int i = 0; i <= kSegments; ++i) {
    zigzag.points.push_back(200 + static_cast<int32_t>(4500.0 * i / kSegments));
    zigzag.points.push_back(3500 + static_cast<int32_t>(3000 * std::sin(i * 0.37)));
  }
  DrawOp image{};
  image.kind = DrawKind::Image;
  image.v[0] = 0;
  image.v[1] = 0;
  image.v[2] = 4960;
  image.v[3] = 7016;
  image.file = ImageFile();
  image.rop = 0xCCCC;
  job.pages.back() = {image, zigzag};
  return job;
}

void BM_KvtrenderStream(benchmark::State& state) {
  const JobScript job = VectorPage();
  size_t bytes = 0;
  for (auto _ : state) {
    kvt::engine::Reset();
    const PlayResult r = PlayJob(job);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    bytes = r.stream.size();
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KvtrenderStream)->Unit(benchmark::kMillisecond);

cairo_status_t Discard(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

void BM_CairoPostScript(benchmark::State& state) {
  const JobScript job = VectorPage();
  for (auto _ : state) {
    // A4 in points; the page is drawn in 600-dot pixels.
    cairo_surface_t* surface = cairo_ps_surface_create_for_stream(Discard, nullptr, 595.0, 842.0);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 72.0 / 600, 72.0 / 600);
    kvt::test::DrawScriptPage(cr, job.pages[0]);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
}
BENCHMARK(BM_CairoPostScript)->Unit(benchmark::kMillisecond);

}  // namespace
