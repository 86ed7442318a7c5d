// kvtspool benchmarks through the spooler-driver host: a printer sandbox for the run, and a job loop
// that prints one stream per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/spool/spl_host.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::bench {

inline constexpr size_t kSpoolerBuffer = 4096;

class SpoolEnv : public kvt::test::SplPrinterTest {
 public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
};

// Prints the stream once per iteration in the spooler's buffers; the size of the device output.
inline size_t PrintJobs(benchmark::State& state, kvt::spool::SplHost& host, const std::vector<uint8_t>& stream) {
  size_t deviceBytes = 0;
  for (auto _ : state) {
    const auto outcome = host.Print(kvt::test::kSplPrinter, stream, kSpoolerBuffer);
    if (!outcome.allWritesOk) state.SkipWithError("kvtspool failed the job");
    deviceBytes = outcome.output.size();
    state.PauseTiming();
    kvt::spool::ResetJobs();
    state.ResumeTiming();
  }
  state.counters["device_bytes"] = static_cast<double>(deviceBytes);
  return deviceBytes;
}

}  // namespace kvt::bench
