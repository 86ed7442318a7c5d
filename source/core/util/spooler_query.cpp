/*
 * Fetches variable-sized spooler answers through one shared two-call helper, with a small lambda
 * adapting each spooler function to it.
 */
#include "core/util/spooler_query.h"

#include "platform/spool/spooler.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"

namespace {

// Asks the size (the call must fail with ERROR_INSUFFICIENT_BUFFER), then fills a new block.
template <typename Query>
LPBYTE AskTwice(Query query) {
  DWORD needed = 0;
  // Success without a buffer, another error or a zero size leaves nothing to allocate for, so each
  // ends in null.
  if (query(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return nullptr;
  auto* block = static_cast<LPBYTE>(GlobalAlloc(GPTR, needed));
  if (block == nullptr) return nullptr;
  // The answer can outgrow the block between the two calls; the query then fails and the block is
  // freed here.
  if (!query(block, needed, &needed)) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

LPBYTE MyGetPrinter(HANDLE printer, DWORD level) {
  return AskTwice([&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(printer, level, buffer, size, needed); });
}

LPBYTE MyGetPrinterDriver(HANDLE printer, DWORD level) {
  return AskTwice([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed);
  });
}

void ui_PropSheetDelete(LPVOID block) {
  if (block != nullptr) GlobalFree(block);
}
