// kvtspool's stream-to-device throughput: a stream of drawing pages goes through the parser thread,
// the attribute cache, the emitters and the spool buffer into a print job, fed in the spooler's
// 4096-byte buffers. The plain copy of the same bytes in the same buffers is the yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <vector>

#include "../spool_job_bench.h"
#include "spool/job/kvt_stream_builder.h"

namespace {

using kvt::bench::kSpoolerBuffer;

// Pages of paths, widths and colours that change from object to object, as drawings do.
constexpr int kObjectsPerRound = 5;  // line width, colour, path begin, points, path draw

std::vector<uint8_t> DrawingStream(int pages, int roundsPerPage) {
  kvt::test::KvtStream stream;
  stream.OpenJob();
  std::vector<uint8_t> start{2, 1, 3};
  start.resize(15, 0);
  for (int page = 0; page < pages; ++page) {
    stream.Command(0xFF, 0xED, start);
    for (int i = 0; i < roundsPerPage; ++i) {
      stream.Command('A', 'D', {static_cast<uint8_t>(i), 0});
      stream.Command('A', 'M', {1, 2, 4, static_cast<uint8_t>(i), 20, 30, 0});
      stream.Command('B', 'A').Command('B', 'P', kvt::test::LineToPayload(64)).Command('B', 'D');
    }
    stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA);
  }
  return stream.CloseJob().bytes();
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds of every thread of the process: the work, without the time spent asleep on a busy machine.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The shortest of a few prints of the stream, DrvSplStartDoc to DrvSplClose.
double ShortestPrint(kvt::spool::SplHost& host, const std::vector<uint8_t>& stream, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto begun = Clock::now();
    host.Print(kvt::test::kSplPrinter, stream, kSpoolerBuffer);
    best = std::min(best, Seconds(Clock::now() - begun));
    kvt::bench::RemovePrintedJobs();
  }
  return best;
}

double PlainCopySeconds(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> copy(stream.size());
  constexpr int kRuns = 200;
  const auto begun = Clock::now();
  for (int run = 0; run < kRuns; ++run) {
    for (size_t at = 0; at < stream.size(); at += kSpoolerBuffer)
      std::memcpy(copy.data() + at, stream.data() + at, std::min(kSpoolerBuffer, stream.size() - at));
    benchmark::ClobberMemory();
  }
  return Seconds(Clock::now() - begun) / kRuns;
}

// A drawing stream of 8 pages of 400 rounds (16,000 objects). Reported beside the time: the job's fixed
// cost (an empty page, start to close), the cost of one object above it, the ratio to a plain copy
// of the same bytes in the same buffers, and the CPU time of all threads per print.
void BM_StreamToDevice(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  constexpr int kPages = 8, kRounds = 400;
  const auto stream = DrawingStream(kPages, kRounds);
  const double job = ShortestPrint(host, DrawingStream(1, 0), 5);
  size_t deviceBytes = 0;
  double total = 0, cpu = 0;
  for (auto _ : state) {
    const auto begun = Clock::now();
    const double cpuBegun = ProcessCpuSeconds();
    const auto outcome = host.Print(kvt::test::kSplPrinter, stream, kSpoolerBuffer);
    total += Seconds(Clock::now() - begun);
    cpu += ProcessCpuSeconds() - cpuBegun;
    if (!outcome.allWritesOk) state.SkipWithError("kvtspool failed the job");
    deviceBytes = outcome.output.size();
    state.PauseTiming();
    kvt::bench::RemovePrintedJobs();
    state.ResumeTiming();
  }
  const double perPrint = total / static_cast<double>(state.iterations());
  constexpr double kObjects = double{kPages} * kRounds * kObjectsPerRound;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["device_bytes"] = static_cast<double>(deviceBytes);
  state.counters["job_ms"] = job * 1e3;
  state.counters["object_us"] = (perPrint - job) / kObjects * 1e6;
  state.counters["x_plain_copy"] = perPrint / PlainCopySeconds(stream);
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
  env.Stop();
}
BENCHMARK(BM_StreamToDevice)->Unit(benchmark::kMillisecond)->UseRealTime();  // the parser thread does the work

void BM_PlainCopy(benchmark::State& state) {
  const auto stream = DrawingStream(8, 400);
  std::vector<uint8_t> copy(stream.size());
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += kSpoolerBuffer)
      std::memcpy(copy.data() + at, stream.data() + at, std::min(kSpoolerBuffer, stream.size() - at));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
