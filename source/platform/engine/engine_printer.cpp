// EngWritePrinter: the bytes of a printer handle go to a pluggable writer (the spooler stand-in) or,
// by default, into a recording that tests read. Writes can be made to fail at a chosen byte.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/engine/engine.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_internal.h"

namespace kvt::engine {
namespace {

// The offset counts the bytes accepted on the handle over its whole life, not within one call.
// With shortWrite the call succeeds but takes only the bytes before the offset; without it the
// call returns FALSE and takes nothing.
struct Fault {
  size_t offset;
  bool shortWrite;
};

std::mutex g_enginePrinterLock;
PrinterWriter g_writer;
std::map<HANDLE, PrinterOutput> g_outputs;
std::map<HANDLE, size_t> g_written;  // bytes accepted so far per handle, for fault offsets
std::map<HANDLE, Fault> g_faults;

}  // namespace

void SetPrinterWriter(PrinterWriter writer) {
  std::lock_guard<std::mutex> guard(g_enginePrinterLock);
  g_writer = std::move(writer);
}

// Asking for a handle with no output yet adds an empty entry. The reference outlives the lock: map
// entries stay in place as others are added, so it holds until ResetPrinterOutput clears the map.
const PrinterOutput& RecordedOutput(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_enginePrinterLock);
  return g_outputs[printer];
}

void FailWriteAtByte(HANDLE printer, size_t offset, bool shortWrite) {
  std::lock_guard<std::mutex> guard(g_enginePrinterLock);
  g_faults[printer] = Fault{offset, shortWrite};
}

void ResetPrinterOutput() {
  std::lock_guard<std::mutex> guard(g_enginePrinterLock);
  g_writer = nullptr;
  g_outputs.clear();
  g_written.clear();
  g_faults.clear();
}

}  // namespace kvt::engine

BOOL EngWritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written) {
  using namespace kvt::engine;
  if (written != nullptr) *written = 0;
  if (printer == nullptr || (data == nullptr && size != 0)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const BYTE* bytes = static_cast<const BYTE*>(data);
  PrinterWriter writer;
  DWORD accepted = size;
  bool fail = false;
  {
    std::lock_guard<std::mutex> guard(g_enginePrinterLock);
    size_t before = g_written[printer];
    // With offset 100, 80 bytes already accepted and a write of 50, 130 > 100, so 20 bytes are
    // accepted. A write that ends exactly at the offset passes whole.
    if (auto fault = g_faults.find(printer); fault != g_faults.end() && before + size > fault->second.offset) {
      accepted = static_cast<DWORD>(fault->second.offset > before ? fault->second.offset - before : 0);
      fail = !fault->second.shortWrite;
    }
    // The writer is copied so that it can be called after the lock is released; the mutex is not
    // recursive, so a writer calling back into these functions would otherwise deadlock.
    writer = g_writer;
    if (!writer) {
      if (fail) return FALSE;
      PrinterOutput& out = g_outputs[printer];
      out.bytes.insert(out.bytes.end(), bytes, bytes + accepted);
      // The size asked for is kept, not the size accepted, so a short write shows up as a
      // difference from the recorded bytes.
      out.callSizes.push_back(size);
      g_written[printer] = before + accepted;
      if (written != nullptr) *written = accepted;
      return TRUE;
    }
  }
  if (fail) return FALSE;
  DWORD taken = 0;
  BOOL ok = writer(printer, bytes, accepted, &taken);
  if (ok) {
    std::lock_guard<std::mutex> guard(g_enginePrinterLock);
    g_written[printer] += taken;
  }
  if (written != nullptr) *written = ok ? taken : 0;
  return ok;
}
