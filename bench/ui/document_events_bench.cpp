// The printer interface's own cost at each page of a job: the STARTPAGE and ENDPAGE document events
// (the application margin, the page information and the page-end decision) for a 100-page document
// on a printer DC of the sandbox printer. Target: under 0.5 ms a page (over 2000 pages a second).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/module.h"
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
  HMODULE module = LoadLibraryW(u"kvtprnui.dll");
  auto event = module != nullptr ? kvt::ProcAs<DrvDocumentEventFn>(GetProcAddress(module, "DrvDocumentEvent")) : nullptr;
  if (dc == nullptr || event == nullptr || StartDocW(dc, &doc) <= 0 || StartPage(dc) <= 0) {
    state.SkipWithError("cannot start a document on the printer DC");
  } else {
    for (auto _ : state) {
      for (int page = 0; page < kPages; ++page) {
        DWORD atEnd = 0;
        if (event(printer.handle, dc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr) != 1 ||
            event(printer.handle, dc, DOCUMENTEVENT_ENDPAGE, sizeof atEnd, &atEnd, 0, nullptr) != 1) {
          state.SkipWithError("a page event failed");
          break;
        }
      }
    }
    // 0.5 ms a page is 2000 pages a second.
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(kPages * state.iterations()), benchmark::Counter::kIsRate);
    EndPage(dc);
    AbortDoc(dc);
  }
  if (dc != nullptr) DeleteDC(dc);
  if (module != nullptr) FreeLibrary(module);
  CloseSandboxPrinter(&printer);
}
BENCHMARK(BM_DocumentEventsPer100Pages)->Unit(benchmark::kMillisecond);

}  // namespace
