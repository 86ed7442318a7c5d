// Engine semaphores, debug output and the engine's last error.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_internal.h"
#include "platform/win/system.h"

namespace kvt::engine {
namespace {

std::mutex g_debugLock;
std::vector<std::string> g_debugLines;

}  // namespace

const std::vector<std::string>& DebugLines() { return g_debugLines; }

void Reset() {
  ResetPrinterOutput();
  ResetAllocationFaults();
  std::lock_guard<std::mutex> guard(g_debugLock);
  g_debugLines.clear();
}

}  // namespace kvt::engine

HSEMAPHORE EngCreateSemaphore() { return reinterpret_cast<HSEMAPHORE>(new std::recursive_mutex); }

VOID EngAcquireSemaphore(HSEMAPHORE semaphore) {
  if (semaphore != nullptr) reinterpret_cast<std::recursive_mutex*>(semaphore)->lock();
}

VOID EngReleaseSemaphore(HSEMAPHORE semaphore) {
  if (semaphore != nullptr) reinterpret_cast<std::recursive_mutex*>(semaphore)->unlock();
}

VOID EngDeleteSemaphore(HSEMAPHORE semaphore) { delete reinterpret_cast<std::recursive_mutex*>(semaphore); }

VOID EngDebugPrint(PCHAR prefix, PCHAR format, va_list args) {
  char line[2048];
  int n = std::snprintf(line, sizeof line, "%s", prefix != nullptr ? prefix : "");
  if (n < 0) return;
  if (format != nullptr && static_cast<size_t>(n) < sizeof line) {
    std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n), format, args);
  }
  std::lock_guard<std::mutex> guard(kvt::engine::g_debugLock);
  kvt::engine::g_debugLines.emplace_back(line);
}

// The engine's last error is the thread's: the application reads what the driver set with
// GetLastError once the GDI call that reached the driver has failed.
VOID EngSetLastError(ULONG error) { SetLastError(error); }

ULONG EngGetLastError() { return GetLastError(); }
