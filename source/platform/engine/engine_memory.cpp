// Engine pool memory with tag tracking and allocation fault injection.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_internal.h"

namespace {

// Hands out heap blocks and notes each one with its tag in g_blocks, which serves both the leak
// counts and the ownership test in EngFreeMem. One mutex guards the map and the fault countdown.
std::mutex g_lock;
std::unordered_map<void*, ULONG> g_blocks;  // block -> tag
unsigned g_failCountdown = 0;

}  // namespace

PVOID EngAllocMem(ULONG flags, ULONG size, ULONG tag) {
  std::lock_guard<std::mutex> guard(g_lock);
  // FailAllocationAt(2) lets one call pass (2 to 1) and fails the next (1 to 0). At 0 the fault is
  // spent and calls are no longer counted.
  if (g_failCountdown != 0 && --g_failCountdown == 0) return nullptr;
  // Zero bytes become one, because malloc(0) may answer null and would look like a failure.
  void* block = (flags & FL_ZERO_MEMORY) != 0 ? std::calloc(1, size == 0 ? 1 : size) : std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) g_blocks.emplace(block, tag);
  return block;
}

VOID EngFreeMem(PVOID block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_blocks.erase(block) == 0) return;  // not ours: the engine would bug-check, we refuse quietly
  std::free(block);
}

namespace kvt::engine {

void FailAllocationAt(unsigned n) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_failCountdown = n;
}

size_t LiveAllocations() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_blocks.size();
}

size_t LiveAllocationsWithTag(ULONG tag) {
  std::lock_guard<std::mutex> guard(g_lock);
  size_t count = 0;
  for (const auto& [block, blockTag] : g_blocks) count += blockTag == tag ? 1 : 0;
  return count;
}

void ResetAllocationFaults() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_failCountdown = 0;
}

}  // namespace kvt::engine
