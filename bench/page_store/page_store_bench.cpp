// kvtspool's stored-page replay: 80 pages are stored in the page store, then every page is replayed
// with its page start regenerated, as a job with driver-made copies does. The yardstick is a plain
// copy of a file as large as the store, in the same 1024-byte pieces.
#include <benchmark/benchmark.h>

#include <vector>

#include "../spool_job_bench.h"
#include "platform/win/win32.h"
#include "spool/job/kvt_stream_builder.h"

namespace {

constexpr int kPages = 80;
constexpr DWORD kPiece = 1024;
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

// The replayed device bytes per second (the store is written once and read once per job).
void BM_ReplayStoredPages(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  const size_t deviceBytes = kvt::bench::PrintJobs(state, host, StoreAndReplayStream());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * deviceBytes));
  env.Stop();
}
BENCHMARK(BM_ReplayStoredPages)->Unit(benchmark::kMillisecond)->UseRealTime();  // the parser thread works

// Writing a file as large as the replayed output and reading it back into another, 1024 bytes at a time.
void BM_PlainCopy(benchmark::State& state) {
  kvt::bench::SpoolEnv env;
  env.Start();
  kvt::spool::SplHost host;
  const size_t size = host.Print(kvt::test::kSplPrinter, StoreAndReplayStream(), kSpoolerBuffer).output.size();
  const std::vector<uint8_t> bytes(size, 0x5A);
  std::vector<uint8_t> piece(kPiece);
  for (auto _ : state) {
    HANDLE source = CreateFileW(u"C:\\store.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    HANDLE target = CreateFileW(u"C:\\copy.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(source, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    SetFilePointer(source, 0, nullptr, FILE_BEGIN);
    while (ReadFile(source, piece.data(), kPiece, &done, nullptr) && done != 0) WriteFile(target, piece.data(), done, &done, nullptr);
    CloseHandle(source);
    CloseHandle(target);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  env.Stop();
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
