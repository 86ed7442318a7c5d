#include "core/util/spooler_query.h"

#include "platform/win/memory.h"
#include "platform/win/module.h"
#include "platform/win/system.h"

namespace {

SpoolerQueries g_installed{nullptr, nullptr};

template <typename Function>
Function Bind(HMODULE module, const char* name) {
  // Through the generic function type: the bound function's own type is known only here.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The spooler client library's own functions, bound by name once.
const SpoolerQueries& SystemQueries() {
  static const SpoolerQueries queries = [] {
    SpoolerQueries found{nullptr, nullptr};
    if (HMODULE spooler = LoadLibraryW(u"winspool.drv")) {
      found.getPrinter = Bind<GetPrinterFunction>(spooler, "GetPrinterW");
      found.getPrinterDriver = Bind<GetPrinterDriverFunction>(spooler, "GetPrinterDriverW");
    }
    return found;
  }();
  return queries;
}

const SpoolerQueries& Queries() { return g_installed.getPrinter != nullptr ? g_installed : SystemQueries(); }

// Asks the size (the call must fail with ERROR_INSUFFICIENT_BUFFER), then fills a new block.
template <typename Query>
LPBYTE AskTwice(Query query) {
  DWORD needed = 0;
  if (query(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return nullptr;
  auto* block = static_cast<LPBYTE>(GlobalAlloc(GPTR, needed));
  if (block == nullptr) return nullptr;
  if (!query(block, needed, &needed)) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

void util_SetSpoolerQueries(const SpoolerQueries* queries) {
  g_installed = queries != nullptr ? *queries : SpoolerQueries{nullptr, nullptr};
}

LPBYTE MyGetPrinter(HANDLE printer, DWORD level) {
  const GetPrinterFunction getPrinter = Queries().getPrinter;
  if (getPrinter == nullptr) return nullptr;
  return AskTwice([&](LPBYTE buffer, DWORD size, LPDWORD needed) { return getPrinter(printer, level, buffer, size, needed); });
}

LPBYTE MyGetPrinterDriver(HANDLE printer, DWORD level) {
  const GetPrinterDriverFunction getPrinterDriver = Queries().getPrinterDriver;
  if (getPrinterDriver == nullptr) return nullptr;
  return AskTwice([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return getPrinterDriver(printer, nullptr, level, buffer, size, needed);
  });
}

void ui_PropSheetDelete(LPVOID block) {
  if (block != nullptr) GlobalFree(block);
}
