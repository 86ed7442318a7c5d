#include "platform/win/fiber.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "platform/win/fiber_switch.h"
#include "platform/win/system.h"

#if !defined(KVT_FIBER_OWN_SWITCH)
#include <ucontext.h>  // slower: every switch saves and restores the signal mask with a system call
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KVT_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVT_FIBER_ASAN 1
#endif
#endif
#if defined(KVT_FIBER_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace kvt::win {
namespace {

constexpr size_t kDefaultStack = 8u << 20;  // a thread's default here; pages are taken as they are touched
constexpr size_t kSpareStacks = 4;

// A stack mapping: a guard page at its low end, then the usable stack.
struct StackMapping {
  void* base = nullptr;
  size_t size = 0;
};

struct FiberObject {
#if defined(KVT_FIBER_OWN_SWITCH)
  SuspendedStack suspended = nullptr;
#else
  ucontext_t context{};
#endif
  LPFIBER_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  StackMapping mapping;       // none for a thread turned fiber
  const void* stackLow = nullptr;  // the usable stack, as the address sanitizer is told of a switch
  size_t stackSize = 0;
};

// Default-size stacks of deleted fibers, kept for the next ones: a fresh mapping costs a page fault
// for every page the new fiber touches.
std::mutex g_spareLock;
std::vector<StackMapping> g_spare;

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

bool MapStack(size_t usable, StackMapping* mapping) {
  if (usable == kDefaultStack) {
    std::lock_guard<std::mutex> lock(g_spareLock);
    if (!g_spare.empty()) {
      *mapping = g_spare.back();
      g_spare.pop_back();
      return true;
    }
  }
  const size_t size = usable + PageSize();
  void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                    -1, 0);
  if (base == MAP_FAILED) return false;
  if (mprotect(base, PageSize(), PROT_NONE) != 0) {
    munmap(base, size);
    return false;
  }
  *mapping = {base, size};
  return true;
}

void UnmapStack(const StackMapping& mapping) {
#if defined(KVT_FIBER_ASAN)
  // Frames that never returned leave their red zones marked.
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(mapping.base) + PageSize(), mapping.size - PageSize());
#endif
  if (mapping.size == kDefaultStack + PageSize()) {
    std::lock_guard<std::mutex> lock(g_spareLock);
    if (g_spare.size() < kSpareStacks) {
      g_spare.push_back(mapping);
      return;
    }
  }
  munmap(mapping.base, mapping.size);
}

thread_local FiberObject t_threadFiber;  // this thread's own stack, while it is a fiber
thread_local FiberObject* t_running = nullptr;

// Reached through calls that the compiler may not fold: code after a switch can run on another thread,
// so no thread-local address may be kept across one.
#if defined(__clang__)
#define KVT_NEVER_FOLDED __attribute__((noinline, optnone))
#else
#define KVT_NEVER_FOLDED __attribute__((noinline, noipa))
#endif
KVT_NEVER_FOLDED FiberObject* RunningFiber() { return t_running; }
KVT_NEVER_FOLDED void SetRunningFiber(FiberObject* fiber) { t_running = fiber; }
#undef KVT_NEVER_FOLDED

#if defined(KVT_FIBER_ASAN)
// The bounds of the calling thread's own stack, found once per thread.
void FindThreadStack(FiberObject* fiber) {
  thread_local const void* low = nullptr;
  thread_local size_t size = 0;
  if (low == nullptr) {
    pthread_attr_t attributes;
    void* address = nullptr;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstack(&attributes, &address, &size);
      pthread_attr_destroy(&attributes);
    }
    low = address;
  }
  fiber->stackLow = low;
  fiber->stackSize = size;
}
#endif

void SwitchContexts(FiberObject* from, FiberObject* to) {
#if defined(KVT_FIBER_OWN_SWITCH)
  kvt_SwitchStack(&from->suspended, to->suspended);
#else
  swapcontext(&from->context, &to->context);
#endif
}

void SwitchStacks(FiberObject* from, FiberObject* to) {
#if defined(KVT_FIBER_ASAN)
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, to->stackLow, to->stackSize);
  SwitchContexts(from, to);
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#else
  SwitchContexts(from, to);
#endif
}

[[noreturn]] void FiberMain(void* parameter) {
#if defined(KVT_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  auto* self = static_cast<FiberObject*>(parameter);
  self->start(self->parameter);
  // On Windows the thread would end here, taking its other fibers with it; nothing here relies on that.
  std::fputs("a fiber's routine returned\n", stderr);
  std::abort();
}

// Lays out the fiber's stack so that the first switch to it runs FiberMain.
bool PrepareContext(FiberObject* fiber) {
#if defined(KVT_FIBER_OWN_SWITCH)
  fiber->suspended = PrepareStack(const_cast<void*>(fiber->stackLow), fiber->stackSize, FiberMain, fiber);
#else
  if (getcontext(&fiber->context) != 0) return false;
  fiber->context.uc_stack.ss_sp = const_cast<void*>(fiber->stackLow);
  fiber->context.uc_stack.ss_size = fiber->stackSize;
  fiber->context.uc_link = nullptr;
  // makecontext passes int arguments only: the fiber finds itself as the running one instead.
  makecontext(&fiber->context, [] { FiberMain(RunningFiber()); }, 0);
#endif
  return true;
}

}  // namespace
}  // namespace kvt::win

using namespace kvt::win;

extern "C" {

LPVOID WINAPI CreateFiber(SIZE_T stackSize, LPFIBER_START_ROUTINE start, LPVOID parameter) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const size_t page = PageSize();
  const size_t usable = stackSize == 0 ? kDefaultStack : (stackSize + page - 1) / page * page;
  auto* fiber = new (std::nothrow) FiberObject;
  if (fiber == nullptr || !MapStack(usable, &fiber->mapping)) {
    delete fiber;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  fiber->start = start;
  fiber->parameter = parameter;
  fiber->stackLow = static_cast<char*>(fiber->mapping.base) + page;
  fiber->stackSize = fiber->mapping.size - page;
  if (!PrepareContext(fiber)) {
    UnmapStack(fiber->mapping);
    delete fiber;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return fiber;
}

void WINAPI DeleteFiber(LPVOID handle) {
  auto* fiber = static_cast<FiberObject*>(handle);
  if (fiber == nullptr || fiber == &t_threadFiber) return;
  UnmapStack(fiber->mapping);
  delete fiber;
}

LPVOID WINAPI ConvertThreadToFiber(LPVOID parameter) {
  if (RunningFiber() != nullptr) {
    SetLastError(ERROR_ALREADY_FIBER);
    return nullptr;
  }
  FiberObject* fiber = &t_threadFiber;
  fiber->parameter = parameter;
#if defined(KVT_FIBER_ASAN)
  FindThreadStack(fiber);
#endif
  SetRunningFiber(fiber);
  return fiber;
}

BOOL WINAPI ConvertFiberToThread() {
  if (RunningFiber() == nullptr) {
    SetLastError(ERROR_ALREADY_THREAD);
    return FALSE;
  }
  SetRunningFiber(nullptr);
  return TRUE;
}

LPVOID WINAPI GetCurrentFiber() { return RunningFiber(); }

void WINAPI SwitchToFiber(LPVOID handle) {
  auto* to = static_cast<FiberObject*>(handle);
  FiberObject* from = RunningFiber();
  if (from == nullptr || to == nullptr || to == from) return;
  SetRunningFiber(to);
  SwitchStacks(from, to);
}

}  // extern "C"
