// Waits for kernel objects. A wait for one object sleeps on that object's own condition; waits for
// several objects meet under one lock and one condition, which a change of state wakes only while
// such a wait runs.
#include "platform/win/kernel_object.h"
#include "platform/win/thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>

namespace kvt::win {
namespace {

struct MultipleWaits {
  std::mutex lock;
  std::condition_variable changed;
  std::atomic<int> running{0};
};

MultipleWaits& Multiple() {
  static auto* waits = new MultipleWaits;  // never destroyed: threads may signal while the process exits
  return *waits;
}

// The first signalled object, its signal taken; WAIT_TIMEOUT when none is.
DWORD TakeAny(Waitable* const* objects, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    std::lock_guard<std::mutex> guard(objects[i]->Lock());
    if (objects[i]->IsSignaled()) {
      objects[i]->Consume();
      return WAIT_OBJECT_0 + i;
    }
  }
  return WAIT_TIMEOUT;
}

// Every signal at once, or none: the objects are locked together, in address order.
DWORD TakeAll(Waitable* const* objects, DWORD count) {
  std::array<Waitable*, MAXIMUM_WAIT_OBJECTS> distinct;
  std::copy_n(objects, count, distinct.begin());
  std::sort(distinct.begin(), distinct.begin() + count);
  const DWORD kept = static_cast<DWORD>(std::unique(distinct.begin(), distinct.begin() + count) - distinct.begin());
  std::array<std::unique_lock<std::mutex>, MAXIMUM_WAIT_OBJECTS> locks;
  for (DWORD i = 0; i < kept; ++i) locks[i] = std::unique_lock<std::mutex>(distinct[i]->Lock());
  for (DWORD i = 0; i < kept; ++i)
    if (!distinct[i]->IsSignaled()) return WAIT_TIMEOUT;
  for (DWORD i = 0; i < kept; ++i) distinct[i]->Consume();
  return WAIT_OBJECT_0;
}

}  // namespace

void Waitable::NotifySeveral() {
  MultipleWaits& waits = Multiple();
  if (waits.running.load() == 0) return;
  std::lock_guard<std::mutex> guard(waits.lock);
  waits.changed.notify_all();
}

DWORD Waitable::WaitAlone(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(lock_);
  const auto signalled = [this] { return IsSignaled(); };
  if (milliseconds == INFINITE) {
    changed_.wait(lock, signalled);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled)) {
    return WAIT_TIMEOUT;
  }
  Consume();
  return WAIT_OBJECT_0;
}

DWORD WaitForObjects(Waitable* const* objects, DWORD count, bool waitAll, DWORD milliseconds) {
  MultipleWaits& waits = Multiple();
  // Counted before the first look: a change made after it is either seen or wakes this wait.
  waits.running.fetch_add(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lock(waits.lock);
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    result = waitAll ? TakeAll(objects, count) : TakeAny(objects, count);
    if (result != WAIT_TIMEOUT || milliseconds == 0) break;
    if (milliseconds == INFINITE) {
      waits.changed.wait(lock);
    } else if (waits.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
      milliseconds = 0;  // one last look before giving up
    }
  }
  waits.running.fetch_sub(1);
  return result;
}

}  // namespace kvt::win
