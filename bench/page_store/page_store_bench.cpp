// kvtspool's stored-page replay: 80 pages are stored in the page store, then every page is replayed
// with its page start regenerated, as a job with driver-made copies does. The yardstick is a job that
// prints the same 80 pages directly; the counter x_direct_print is the replayed job's time over the
// direct job's, the least process CPU time of five prints each, taken in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "../spool_job_bench.h"
#include "spool/job/kvt_stream_builder.h"

namespace {

constexpr int kPages = 80;
using kvt::bench::kSpoolerBuffer;

using kvt::test::PutU16;

// A page of paths whose start page becomes a command block.
void DrawPage(kvt::test::KvtStream& stream) {
  std::vector<uint8_t> start{2, 1, 3};
  start.resize(15, 0);
  stream.Command(0xFF, 0xED, start);
  for (int i = 0; i < 200; ++i) {
    stream.Command('A', 'D', {static_cast<uint8_t>(i), 0});
    stream.Command('B', 'A').Command('B', 'P', kvt::test::LineToPayload(64)).Command('B', 'D');
  }
  stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA);
}

std::vector<uint8_t> StoreAndReplayStream() {
  kvt::test::KvtStream stream;
  stream.OpenJob();
  std::vector<uint8_t> init;
  PutU16(init, 0);
  PutU16(init, kPages);
  stream.Command(0xFF, 0xF2, init);
  for (int page = 0; page < kPages; ++page) {
    std::vector<uint8_t> start;
    PutU16(start, static_cast<uint16_t>(page));
    kvt::test::PutU32(start, 2);     // colour
    kvt::test::PutU32(start, 0x06);  // store all
    start.resize(20, 0);
    stream.Command(0xFF, 0xF1, start);
    DrawPage(stream);
    std::vector<uint8_t> stop;
    PutU16(stop, static_cast<uint16_t>(page));
    stream.Command(0xFF, 0xF0, stop);
  }
  for (int page = 0; page < kPages; ++page) {
    std::vector<uint8_t> output;
    PutU16(output, static_cast<uint16_t>(page));
    kvt::test::PutU32(output, 1);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) kvt::test::PutF32(output, v);
    PutU16(output, 0xFFFF);
    kvt::test::PutU32(output, 0);
    PutU16(output, 0xFFFF);
    stream.Command(0x00, 0xEE, output);
  }
  stream.Command(0x00, 0xEF);
  return stream.CloseJob().bytes();
}

// The same pages printed as they come.
std::vector<uint8_t> DirectStream() {
  kvt::test::KvtStream stream;
  stream.OpenJob();
  for (int page = 0; page < kPages; ++page) DrawPage(stream);
  return stream.CloseJob().bytes();
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The replayed device bytes per second (the store is written once and read once per job).
void BM_ReplayStoredPages(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  const std::vector<uint8_t> replayed = StoreAndReplayStream(), direct = DirectStream();
  const size_t deviceBytes = kvt::bench::PrintJobs(state, host, replayed);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * deviceBytes));
  auto cpuOf = [&](const std::vector<uint8_t>& stream) {
    const double start = ProcessCpuSeconds();
    host.Print(kvt::test::kSplPrinter, stream, kSpoolerBuffer);
    const double spent = ProcessCpuSeconds() - start;
    kvt::bench::RemovePrintedJobs();
    return spent;
  };
  double replay = 1e30, print = 1e30;
  for (int i = 0; i < 5; ++i) {
    replay = std::min(replay, cpuOf(replayed));
    print = std::min(print, cpuOf(direct));
  }
  state.counters["x_direct_print"] = replay / print;
  env.Stop();
}
BENCHMARK(BM_ReplayStoredPages)->Unit(benchmark::kMillisecond)->UseRealTime();  // the parser thread works

void BM_PrintPagesDirectly(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  const size_t deviceBytes = kvt::bench::PrintJobs(state, host, DirectStream());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * deviceBytes));
  env.Stop();
}
BENCHMARK(BM_PrintPagesDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
