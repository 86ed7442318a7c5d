// kvtspool's stream-to-device throughput: a stream of drawing pages goes through the parser thread,
// the attribute cache, the emitters and the spool buffer into a print job, fed in the spooler's
// 4096-byte buffers. The plain copy of the same bytes in the same buffers is the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../spool_job_bench.h"
#include "spool/job/kvt_stream_builder.h"

namespace {

using kvt::bench::kSpoolerBuffer;

// Pages of paths, widths and colours that change from object to object, as drawings do.
std::vector<uint8_t> DrawingStream(int pages) {
  kvt::test::KvtStream stream;
  stream.OpenJob();
  std::vector<uint8_t> start{2, 1, 3};
  start.resize(15, 0);
  for (int page = 0; page < pages; ++page) {
    stream.Command(0xFF, 0xED, start);
    for (int i = 0; i < 500; ++i) {
      stream.Command('A', 'D', {static_cast<uint8_t>(i), 0});
      stream.Command('A', 'M', {1, 2, 4, static_cast<uint8_t>(i), 20, 30, 0});
      stream.Command('B', 'A').Command('B', 'P', kvt::test::LineToPayload(64)).Command('B', 'D');
    }
    stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA);
  }
  return stream.CloseJob().bytes();
}

void BM_StreamToDevice(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  const auto stream = DrawingStream(8);
  kvt::bench::PrintJobs(state, host, stream);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  env.Stop();
}
BENCHMARK(BM_StreamToDevice)->Unit(benchmark::kMillisecond)->UseRealTime();  // the parser thread does the work

void BM_PlainCopy(benchmark::State& state) {
  const auto stream = DrawingStream(8);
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
