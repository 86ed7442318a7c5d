// Engine semaphores, debug output and the engine's last error.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_internal.h"

namespace kvt::engine {
namespace {

std::mutex g_debugLock;
std::vector<std::string> g_debugLines;
thread_local ULONG t_lastError = 0;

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

VOID EngSetLastError(ULONG error) { kvt::engine::t_lastError = error; }

ULONG EngGetLastError() { return kvt::engine::t_lastError; }
