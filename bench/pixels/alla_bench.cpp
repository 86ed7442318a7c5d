// The ALLA coder's speed and output size against zlib (deflate level 6) on the same rasters: text,
// line art and a photo, gray and B, G, R, at 150 dpi A4 (1240 x 1754).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "test_rasters.h"
#include "winnt4.0/spool/pixel/alla/alla_encoder.h"

namespace {

constexpr int kWidth = 1240, kHeight = 1754;

// Makes each raster on first use and keeps it for later runs; an empty vector means not made yet.
// The second index is the bytes per pixel itself, so it must stay below 4. The static cache never
// moves, so returned references remain valid.
const std::vector<uint8_t>& Raster(int kind, int bytes) {
  static std::vector<uint8_t> cache[3][4];
  std::vector<uint8_t>& r = cache[kind][bytes];
  if (r.empty()) r = pixeltest::MakeRaster(static_cast<pixeltest::Raster>(kind), kWidth, kHeight, bytes);
  return r;
}

// Codes the raster row by row; the coded size, or 0 on failure.
size_t AllaEncode(const std::vector<uint8_t>& img, int bytes, std::vector<uint8_t>& out) {
  AllaEncoder* enc = allaEncInit(kWidth, kHeight, bytes * 8);
  const size_t rowBytes = static_cast<size_t>(kWidth) * bytes;
  size_t used = 0;
  for (int y = 0; y < kHeight; ++y) {
    // Each row's code is appended right after the last, and the coder is told only the room still
    // left.
    const LONG n = allaEncLine(enc, img.data() + rowBytes * y, out.data() + used, static_cast<DWORD>(out.size() - used));
    // A failed row still terminates the encoder, without an output buffer, before the comma
    // expression yields 0.
    if (n < 0) return allaEncTerminate(enc, nullptr, 0), 0;
    used += static_cast<size_t>(n);
  }
  // Terminating can add bytes of its own, so its count joins the total.
  const LONG n = allaEncTerminate(enc, out.data() + used, static_cast<DWORD>(out.size() - used));
  return n < 0 ? 0 : used + static_cast<size_t>(n);
}

// size goes in as the room in out and comes back as the compressed length; 0 means failure.
size_t Deflate(const std::vector<uint8_t>& img, std::vector<uint8_t>& out) {
  uLongf size = static_cast<uLongf>(out.size());
  return compress2(out.data(), &size, img.data(), img.size(), 6) == Z_OK ? size : 0;
}

void BM_Alla(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0)), bytes = static_cast<int>(state.range(1));
  const std::vector<uint8_t>& img = Raster(kind, bytes);
  std::vector<uint8_t> out(img.size() * 2 + 1024);
  size_t size = 0;
  for (auto _ : state) benchmark::DoNotOptimize(size = AllaEncode(img, bytes, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(img.size()));
  state.counters["coded_bytes"] = static_cast<double>(size);
  // Below 1 means that ALLA's output is smaller. Deflate runs once here, outside the timed loop,
  // and can overwrite out because size is already taken.
  state.counters["size_vs_zlib6"] = static_cast<double>(size) / static_cast<double>(Deflate(img, out));
  state.SetLabel(pixeltest::RasterName(static_cast<pixeltest::Raster>(kind)));
}

void BM_Zlib6(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0)), bytes = static_cast<int>(state.range(1));
  const std::vector<uint8_t>& img = Raster(kind, bytes);
  // compressBound gives zlib's worst case, so compress2 cannot run out of room.
  std::vector<uint8_t> out(compressBound(img.size()));
  size_t size = 0;
  for (auto _ : state) benchmark::DoNotOptimize(size = Deflate(img, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(img.size()));
  state.counters["coded_bytes"] = static_cast<double>(size);
  state.SetLabel(pixeltest::RasterName(static_cast<pixeltest::Raster>(kind)));
}

// Three kinds by two depths give six runs, the same for both coders so that their results pair up.
void Rasters(benchmark::internal::Benchmark* b) {
  b->ArgNames({"raster", "bytes"});
  for (int kind = 0; kind < 3; ++kind)
    for (int bytes : {1, 3}) b->Args({kind, bytes});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Alla)->Apply(Rasters);
BENCHMARK(BM_Zlib6)->Apply(Rasters);

}  // namespace
