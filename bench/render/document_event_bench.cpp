// The document events' cost per page: a 100-page job of blank pages on a printer DC, so that the
// page start and end (STARTPAGE and ENDPAGE with their escapes) are nearly all the work. Target:
// under 0.5 ms per page.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"
#include "sandbox_printer.h"

namespace {

using namespace kvt::print;

constexpr int kPages = 100;

void BM_DocumentEventsPerPage(benchmark::State& state) {
  SandboxPrinter printer;
  std::string error;
  if (!InstallSandboxPrinter({}, &printer, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  kvt::engine::SetPrinterWriter([](HANDLE, const BYTE*, DWORD size, DWORD* written) {
    *written = size;
    return TRUE;
  });
  HDC dc = CreateDCW(nullptr, printer.name.c_str(), nullptr, nullptr);
  const DOCINFOW doc{sizeof(DOCINFOW), u"Blank pages", nullptr, nullptr, 0};
  for (auto _ : state) {
    if (StartDocW(dc, &doc) <= 0) {
      state.SkipWithError("StartDoc failed");
      break;
    }
    for (int page = 0; page < kPages; ++page) {
      StartPage(dc);
      EndPage(dc);
    }
    EndDoc(dc);
  }
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPages,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  DeleteDC(dc);
  kvt::engine::SetPrinterWriter(nullptr);
  CloseSandboxPrinter(&printer);
}
BENCHMARK(BM_DocumentEventsPerPage)->Unit(benchmark::kMillisecond);

}  // namespace
