#include "platform/win/thread.h"

#include "platform/win/kernel_object.h"
#include "platform/win/system.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace kvt::win {
namespace {

class EventObject : public Waitable {
 public:
  EventObject(bool manual, bool initial) : manualReset(manual), signaled(initial) {}
  bool IsSignaled() const override { return signaled; }
  void Consume() override {
    if (!manualReset) signaled = false;
  }
  const bool manualReset;
  bool signaled;
};

class ThreadObject : public Waitable {
 public:
  bool IsSignaled() const override { return finished; }
  bool finished = false;  // under WaitMutex()
  bool suspended = false;
  DWORD exitCode = STILL_ACTIVE;
};

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::storage));

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) { return reinterpret_cast<pthread_mutex_t*>(section->storage); }

// Waits until the objects satisfy the wait, then consumes their signals. Under WaitMutex().
DWORD Wait(std::unique_lock<std::mutex>& lock, const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
           DWORD milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (waitAll) {
      bool all = true;
      for (const auto& object : objects) all = all && object->IsSignaled();
      if (all) {
        for (const auto& object : objects) object->Consume();
        return WAIT_OBJECT_0;
      }
    } else {
      for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignaled()) {
          objects[i]->Consume();
          return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
      }
    }
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
      WaitCondition().wait(lock);
    } else if (WaitCondition().wait_until(lock, deadline) == std::cv_status::timeout) {
      milliseconds = 0;  // one last look before giving up
    }
  }
}

}  // namespace
}  // namespace kvt::win

using namespace kvt::win;

extern "C" {

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>();
  thread->suspended = (flags & CREATE_SUSPENDED) != 0;
  DWORD id = 0;
  bool started = false;
  std::thread worker([thread, start, parameter, &id, &started] {
    {
      std::unique_lock<std::mutex> lock(WaitMutex());
      id = GetCurrentThreadId();
      started = true;
      WaitCondition().notify_all();
      WaitCondition().wait(lock, [&] { return !thread->suspended; });
    }
    DWORD result = start(parameter);
    std::lock_guard<std::mutex> lock(WaitMutex());
    thread->exitCode = result;
    thread->finished = true;
    WaitCondition().notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(WaitMutex());
    WaitCondition().wait(lock, [&] { return started; });
  }
  worker.detach();
  if (threadId != nullptr) *threadId = id;
  return AddHandle(std::move(thread));
}

DWORD WINAPI ResumeThread(HANDLE handle) {
  auto thread = FindHandleAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  DWORD previous = thread->suspended ? 1 : 0;
  thread->suspended = false;
  WaitCondition().notify_all();
  return previous;
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = FindHandleAs<ThreadObject>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  *exitCode = thread->exitCode;
  return TRUE;
}

DWORD WINAPI GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR) {
  return CreateEventW(security, manualReset, initialState, nullptr);
}

static BOOL SetEventState(HANDLE handle, bool state) {
  auto event = FindHandleAs<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  event->signaled = state;
  if (state) WaitCondition().notify_all();
  return TRUE;
}

BOOL WINAPI SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL WINAPI ResetEvent(HANDLE event) { return SetEventState(event, false); }

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = FindHandleAs<Waitable>(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  std::unique_lock<std::mutex> lock(WaitMutex());
  return Wait(lock, objects, waitAll != FALSE, milliseconds);
}

DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(MutexOf(section), &attributes);
  pthread_mutexattr_destroy(&attributes);
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_lock(MutexOf(section)); }

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return pthread_mutex_trylock(MutexOf(section)) == 0 ? TRUE : FALSE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_unlock(MutexOf(section)); }

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(MutexOf(section)); }

}  // extern "C"
