// The process-wide handle table behind every kernel object handle. Internal to the platform layer.
#pragma once

#include "platform/win/types.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace kvt::win {

// Anything a HANDLE can name. The object dies when its last handle is closed and nobody else holds it.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// An object a thread can wait for. Each has its own lock and condition, so that waits on different
// objects never meet; its state is read and changed only under Lock().
class Waitable : public KernelObject {
 public:
  virtual bool IsSignaled() const = 0;
  // A satisfied wait takes the signal of an auto-reset object.
  virtual void Consume() {}

  std::mutex& Lock() { return lock_; }
  // After a change of state made under Lock(), once the lock is left (so that a woken thread does not
  // find it still held): wakes the threads that wait for this object, alone or with others.
  void Notify(bool all) {
    if (all)
      changed_.notify_all();
    else
      changed_.notify_one();
    NotifySeveral();
  }

  // Waits for this object alone until it is signalled or the time is up; consumes the signal.
  DWORD WaitAlone(DWORD milliseconds);

 private:
  static void NotifySeveral();

  std::mutex lock_;
  std::condition_variable changed_;
};

// Waits for several objects (any or all) until the wait is satisfied or the time is up. A wait for
// all takes every signal at once or none.
DWORD WaitForObjects(Waitable* const* objects, DWORD count, bool waitAll, DWORD milliseconds);

// Enters an object and answers its new handle; handle values are small tokens that are never reused.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, null when the handle is unknown.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace kvt::win
