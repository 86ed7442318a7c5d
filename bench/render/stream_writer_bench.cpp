// Throughput of the KVT stream writer on a path-heavy and an image-heavy command sequence. The
// spooler side takes every byte and discards it, so the writer's own cost is measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace {

using namespace kvt::stream;

std::unique_ptr<KvtStream> DiscardingStream() {
  kvt::engine::Reset();
  kvt::engine::SetPrinterWriter([](HANDLE, const BYTE*, DWORD size, DWORD* written) {
    *written = size;
    return TRUE;
  });
  auto s = std::make_unique<KvtStream>();
  s->printer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xBE7C));
  s->resolution = 600;
  psinitbuf(s.get());
  init_cgs(s.get());
  return s;
}

// Bytes one iteration wrote: what reached the spooler plus the change of the buffer's fill.
int64_t Written(const KvtStream* s, size_t flushed, DWORD before) {
  return static_cast<int64_t>(flushed) + s->out.used - static_cast<int64_t>(before);
}

// Polylines of short segments (B0 deltas), long segments (BP), curves and float-form lines.
void BM_PathHeavy(benchmark::State& state) {
  auto s = DiscardingStream();
  const DWORD n = static_cast<DWORD>(state.range(0));
  std::vector<POINTL> near(n), far(n), curve(3 * (n / 3));
  std::vector<POINTFIX> fix(n);
  for (DWORD i = 0; i < n; ++i) {
    near[i] = POINTL{static_cast<LONG>(100 + (i % 50)), static_cast<LONG>(100 + (i % 37))};
    far[i] = POINTL{static_cast<LONG>((i * 997) % 9000), static_cast<LONG>((i * 463) % 9000)};
    fix[i] = POINTFIX{static_cast<FIX>(i * 24 + 3), static_cast<FIX>(i * 8 + 5)};
  }
  for (DWORD i = 0; i < curve.size(); ++i) curve[i] = far[i];
  int64_t bytes = 0;
  for (auto _ : state) {
    const DWORD before = s->out.used;
    size_t flushed = 0;
    kvt::engine::SetPrinterWriter([&flushed](HANDLE, const BYTE*, DWORD size, DWORD* written) {
      flushed += size;
      *written = size;
      return TRUE;
    });
    kvt_newpath(s.get());
    kvt_moveto(s.get(), 100, 100);
    kvt_linetoV(s.get(), near.data(), n);
    kvt_lineto(s.get(), far.data(), n);
    kvt_curveto(s.get(), curve.data(), static_cast<DWORD>(curve.size()));
    kvt_linetoF(s.get(), fix.data(), n);
    kvt_closepath(s.get());
    kvt_drawpath(s.get(), 1);
    bytes += Written(s.get(), flushed, before);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PathHeavy)->Arg(64)->Arg(4096)->Arg(100000);

// Images of 8-bit indexes, 4-bit indexes expanded for compression, and RGB rows with a mask.
void BM_ImageHeavy(benchmark::State& state) {
  auto s = DiscardingStream();
  const ULONG side = static_cast<ULONG>(state.range(0));
  std::vector<BYTE> rgb(3ull * side * side, 0x5A), indexed(side * side, 3), mask(((side + 7) / 8) * side, 0xF0);
  std::vector<ULONG> palette(256);
  for (ULONG i = 0; i < 256; ++i) palette[i] = i * 0x010101;
  const KvtPlacement at{0, 0, {1, 0, 0, 1, 0, 0}};
  const KvtImageSource eight{indexed.data(), static_cast<LONG>(side), 8, 0, side, side, palette.data(), 256};
  const KvtImageSource four{indexed.data(), static_cast<LONG>(side / 2), 4, 1, side - 2, side, palette.data(), 16};
  const KvtImageSource direct{rgb.data(), static_cast<LONG>(3 * side), 24, 0, side, side, nullptr, 0};
  const KvtImageSource bits{mask.data(), static_cast<LONG>((side + 7) / 8), 1, 0, side, side, nullptr, 0};
  int64_t bytes = 0;
  for (auto _ : state) {
    size_t flushed = 0;
    kvt::engine::SetPrinterWriter([&flushed](HANDLE, const BYTE*, DWORD size, DWORD* written) {
      flushed += size;
      *written = size;
      return TRUE;
    });
    const DWORD before = s->out.used;
    kvt_drawimage(s.get(), at, eight, nullptr, 0);
    kvt_drawimage(s.get(), at, four, nullptr, 1);
    kvt_drawimageF(s.get(), at, direct, &bits, 0);
    bytes += Written(s.get(), flushed, before);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ImageHeavy)->Arg(64)->Arg(1024);

}  // namespace
