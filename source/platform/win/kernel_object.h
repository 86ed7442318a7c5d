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

// An object a thread can wait for. State is read and changed only under WaitMutex().
class Waitable : public KernelObject {
 public:
  virtual bool IsSignaled() const = 0;
  // A satisfied wait takes the signal of an auto-reset object.
  virtual void Consume() {}
};

// One lock and one condition for all waits: simple, and wait-for-all stays atomic.
std::mutex& WaitMutex();
std::condition_variable& WaitCondition();

// Enters an object and answers its new handle; handle values are small tokens that are never reused.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, null when the handle is unknown.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace kvt::win
