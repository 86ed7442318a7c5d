// The cost of each page of a job on a printer DC of the sandbox printer: StartPage and EndPage of a
// 100-page document, with the STARTPAGE and ENDPAGE document events (the application margin, the
// page information and the page-end decision) and kvtrender's page start and end that they wrap.
// Target for the document events: under 0.5 ms a page (over 2000 pages a second with the driver's
// own work included).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"
#include "sandbox_printer.h"

namespace {

using namespace kvt::print;

constexpr int kPages = 100;

void BM_DocumentEventsPer100Pages(benchmark::State& state) {
  kvt::engine::Reset();
  SandboxPrinter printer;
  std::string error;
  if (!InstallSandboxPrinter({}, &printer, &error)) {
    state.SkipWithError(("cannot set the printer up: " + error).c_str());
    return;
  }
  HDC dc = CreateDCW(nullptr, printer.name.c_str(), nullptr, nullptr);
  const DOCINFOW doc{sizeof(DOCINFOW), u"Events", nullptr, nullptr, 0};
  if (dc == nullptr || StartDocW(dc, &doc) <= 0) {
    state.SkipWithError("cannot start a document on the printer DC");
  } else {
    for (auto _ : state) {
      for (int page = 0; page < kPages; ++page) {
        if (StartPage(dc) <= 0 || !TextOutW(dc, 300, 300, u"Page", 4) || EndPage(dc) <= 0) {
          state.SkipWithError("a page failed");
          break;
        }
      }
    }
    // 0.5 ms a page is 2000 pages a second.
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(kPages * state.iterations()), benchmark::Counter::kIsRate);
    AbortDoc(dc);
  }
  if (dc != nullptr) DeleteDC(dc);
  CloseSandboxPrinter(&printer);
}
BENCHMARK(BM_DocumentEventsPer100Pages)->Unit(benchmark::kMillisecond);

}  // namespace
