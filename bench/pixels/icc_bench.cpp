// The ICC engine's conversion of a 4096 x 4096 B, G, R image against lcms2's transform of the same
// profile to sRGB, in the same run; the counter lcms_ratio is engine time / lcms2 time, the least
// thread CPU time of five turns each, taken in turn so that both see the same machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "icc_test_profiles.h"
#include "test_rasters.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"

namespace {

constexpr int kSide = 4096;

const std::vector<uint8_t>& Image() {
  static const std::vector<uint8_t> img = pixeltest::MakeRaster(pixeltest::Raster::kPhoto, kSide, kSide, 3);
  return img;
}

icctest::Profile MakeProfile(int kind) {
  return kind == 0 ? icctest::MatrixMonitor(icctest::Curve::kGamma22) : icctest::TableScanner(icctest::Lut::kLut16, true, 17);
}

void BM_IccConvert4096(benchmark::State& state) {
  const icctest::Profile prof = MakeProfile(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> bytes = icctest::Bytes(prof.h);
  CstParam set{};
  if (cil_Create_CST_Param_ProfData(&set, bytes.data(), bytes.size()) != 0) {
    state.SkipWithError("profile refused");
    return;
  }
  const std::vector<uint8_t>& in = Image();
  std::vector<uint8_t> out(in.size());
  const DWORD pixels = kSide * kSide;
  for (auto _ : state) {
    cil_CST_Conv_sBGR(&set, in.data(), out.data(), pixels);
    benchmark::DoNotOptimize(out.data());
  }
  // The same work by lcms2, timed here so that both run on the same machine state.
  icctest::Profile srgb(cmsCreate_sRGBProfile());
  cmsHTRANSFORM t = cmsCreateTransform(prof.h, TYPE_BGR_8, srgb.h, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  auto threadSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  auto timeIt = [&](auto&& run) {
    const double start = threadSeconds();
    run();
    return threadSeconds() - start;
  };
  double lcms = 1e30, engine = 1e30;
  for (int i = 0; i < 5; ++i) {
    lcms = std::min(lcms, timeIt([&] { cmsDoTransform(t, in.data(), out.data(), pixels); }));
    engine = std::min(engine, timeIt([&] { cil_CST_Conv_sBGR(&set, in.data(), out.data(), pixels); }));
  }
  cmsDeleteTransform(t);
  cil_Dispose_CST_Param(&set);
  state.counters["lcms_seconds"] = lcms;
  state.counters["lcms_ratio"] = engine / lcms;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_IccConvert4096)->Arg(0)->Arg(1)->ArgName("table")->Unit(benchmark::kMillisecond);

}  // namespace
