// kvtspool benchmarks through the spooler-driver host: a printer sandbox for the run, and a job loop
// that prints one stream per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::bench {

inline constexpr size_t kSpoolerBuffer = 4096;

// The test printer with its driver directory as an installed printer has it: the resource module
// beside kvtspool, so that jobs find their texts (and do not look for the module again and again).
class SpoolEnv : public kvt::test::SplPrinterTest {
 public:
  void TestBody() override {}
  void Start() {
    SetUp();
    if (!kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"))
      std::abort();
  }
  void Stop() { TearDown(); }
};

// Ends a round of jobs as a spooler does once they are printed: their files go, so that the page cache
// of a long run does not grow by every job's output, and the jobs are forgotten.
inline void RemovePrintedJobs() {
  std::error_code ignored;
  for (const auto& job : kvt::spool::Jobs()) std::filesystem::remove(job.hostFile, ignored);
  kvt::spool::ResetJobs();
}

// Prints the stream once per iteration in the spooler's buffers; the size of the device output.
inline size_t PrintJobs(benchmark::State& state, kvt::spool::SplHost& host, const std::vector<uint8_t>& stream) {
  size_t deviceBytes = 0;
  for (auto _ : state) {
    const auto outcome = host.Print(kvt::test::kSplPrinter, stream, kSpoolerBuffer);
    if (!outcome.allWritesOk) state.SkipWithError("kvtspool failed the job");
    deviceBytes = outcome.output.size();
    state.PauseTiming();
    RemovePrintedJobs();
    state.ResumeTiming();
  }
  state.counters["device_bytes"] = static_cast<double>(deviceBytes);
  return deviceBytes;
}

}  // namespace kvt::bench
