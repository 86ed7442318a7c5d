// The whole print road as kvtprint runs it, start-up excluded: a 200-page version of the sample job
// played through kvtrender into the KVT stream and spooled through kvtspool into device bytes.
// Reported as pages per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/spool/spool_hooks.h"
#include "sandbox_printer.h"
#include "spool_road.h"

namespace {

using namespace kvt::print;

constexpr size_t kPages = 200;

// The sample job with its pages repeated in turn up to kPages.
JobScript LongSample() {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/sample.job", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  JobScript job;
  std::string error;
  if (!ParseJobScript(text.str(), &job, &error)) return {};
  const auto sample = job.pages;
  job.pages.clear();
  while (!sample.empty() && job.pages.size() < kPages) job.pages.push_back(sample[job.pages.size() % sample.size()]);
  return job;
}

void BM_WholeRoad200Pages(benchmark::State& state) {
  const JobScript job = LongSample();
  SandboxPrinter printer;
  std::string error;
  if (job.pages.size() != kPages || !InstallSandboxPrinter(PrinterOptionsOf(job), &printer, &error)) {
    state.SkipWithError(("cannot set the job up: " + error).c_str());
    return;
  }
  CloseSandboxPrinter(&printer);
  size_t deviceBytes = 0;
  for (auto _ : state) {
    kvt::engine::Reset();
    // The stream goes on to kvtspool buffer by buffer while kvtrender writes it.
    SpoolFeed feed(printer.name, job.documentName);
    const PlayResult played = PlayJob(job, nullptr, [&feed](const uint8_t* data, size_t size) { feed.Write(data, size); });
    const DeviceOutput device = feed.Finish();
    if (!played.ok || !device.ok) state.SkipWithError("the job failed on the road");
    deviceBytes = device.bytes.size();
    state.PauseTiming();
    kvt::spool::ResetJobs();
    state.ResumeTiming();
  }
  state.counters["device_bytes"] = static_cast<double>(deviceBytes);
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(kPages * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRoad200Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
