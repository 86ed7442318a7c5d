/*
 * Builds Windows-style threads, events, waits and critical sections on std::thread and pthreads.
 * Threads and events are Waitable objects reached through handles: their state changes under the
 * object's Lock(), and Notify() then wakes waiters. Shared pointers keep an object alive while a
 * running thread or a wait uses it, even after its handle is closed. Critical sections need no
 * handle, as their mutex lives in the caller's storage.
 */
#include "platform/win/thread.h"

#include "platform/win/kernel_object.h"
#include "platform/win/system.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <new>
#include <thread>

namespace kvt::win {
namespace {

class EventObject : public Waitable {
 public:
  EventObject(bool manual, bool initial) : manualReset(manual), signaled(initial) {}
  bool IsSignaled() const override { return signaled; }
  // A manual-reset event keeps its signal until ResetEvent; an auto-reset event loses it here, so
  // one signal satisfies one wait.
  void Consume() override {
    if (!manualReset) signaled = false;
  }
  const bool manualReset;
  bool signaled;  // under Lock()
};

// Signalled when the thread ends. State under Lock(); `control` carries the start and resume.
class ThreadObject : public Waitable {
 public:
  bool IsSignaled() const override { return finished; }
  std::condition_variable control;
  bool started = false;
  bool finished = false;
  bool suspended = false;
  DWORD exitCode = STILL_ACTIVE;
};

// MutexOf places a pthread mutex directly in the section's bytes, so a platform with a larger
// mutex must fail to compile.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::storage));

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) { return reinterpret_cast<pthread_mutex_t*>(section->storage); }

}  // namespace
}  // namespace kvt::win

using namespace kvt::win;

extern "C" {

// Ignores the security attributes and stack size. It returns only after the worker has published
// its id, even when the thread is created suspended.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>();
  thread->suspended = (flags & CREATE_SUSPENDED) != 0;
  DWORD id = 0;
  // The worker shares ownership of the object but borrows id from this stack frame. That is valid
  // because id is written before started is set, and the creator waits for started before it
  // leaves.
  std::thread worker([thread, start, parameter, &id] {
    {
      std::unique_lock<std::mutex> lock(thread->Lock());
      id = GetCurrentThreadId();
      thread->started = true;
      thread->control.notify_all();
      // The wait releases the lock, which lets CreateThread and ResumeThread proceed. Without
      // CREATE_SUSPENDED the condition already holds and the start routine runs at once.
      thread->control.wait(lock, [&] { return !thread->suspended; });
    }
    DWORD result = start(parameter);
    {
      std::lock_guard<std::mutex> lock(thread->Lock());
      // The result and the finished flag change under one lock, so whoever sees the thread
      // finished also finds its exit code.
      thread->exitCode = result;
      thread->finished = true;
    }
    thread->Notify(true);
  });
  {
    std::unique_lock<std::mutex> lock(thread->Lock());
    // The condition also covers a worker that set started before this wait began; its notification
    // alone would have been missed.
    thread->control.wait(lock, [&] { return thread->started; });
  }
  worker.detach();
  if (threadId != nullptr) *threadId = id;
  return AddHandle(std::move(thread));
}

// Suspension is a flag, not a count: the first resume of a suspended thread answers 1, a second
// answers 0. Failure answers 0xFFFFFFFF.
DWORD WINAPI ResumeThread(HANDLE handle) {
  auto thread = FindHandleAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(thread->Lock());
  DWORD previous = thread->suspended ? 1 : 0;
  thread->suspended = false;
  thread->control.notify_all();
  return previous;
}

// A start routine may itself return 259, the value of STILL_ACTIVE, so wait on the handle to learn
// whether the thread has ended.
BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = FindHandleAs<ThreadObject>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(thread->Lock());
  *exitCode = thread->exitCode;
  return TRUE;
}

// The kernel's thread id; in the main thread it equals the process id.
DWORD WINAPI GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

// The name is dropped rather than converted, since CreateEventW ignores it too.
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR) {
  return CreateEventW(security, manualReset, initialState, nullptr);
}

static BOOL SetEventState(HANDLE handle, bool state) {
  auto event = FindHandleAs<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(event->Lock());
    event->signaled = state;
  }
  if (state) event->Notify(event->manualReset);  // an auto-reset signal serves one waiter
  return TRUE;
}

BOOL WINAPI SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL WINAPI ResetEvent(HANDLE event) { return SetEventState(event, false); }

// The count limit keeps both fixed arrays within bounds. All handles are resolved before waiting
// starts, so one bad handle fails the call without consuming a signal.
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::array<std::shared_ptr<Waitable>, MAXIMUM_WAIT_OBJECTS> held;  // alive for the wait, closed or not
  std::array<Waitable*, MAXIMUM_WAIT_OBJECTS> objects;
  for (DWORD i = 0; i < count; ++i) {
    held[i] = FindHandleAs<Waitable>(handles[i]);
    if (!held[i]) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects[i] = held[i].get();
  }
  // With a single object, waitAll makes no difference.
  return count == 1 ? objects[0]->WaitAlone(milliseconds)
                    : WaitForObjects(objects.data(), count, waitAll != FALSE, milliseconds);
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = FindHandleAs<Waitable>(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->WaitAlone(milliseconds);
}

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The recursive type lets the owning thread enter again; a default mutex could deadlock there.
// Each entry needs its own leave before another thread gets in.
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

// A thread that already owns the section succeeds again and owes one more leave.
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return pthread_mutex_trylock(MutexOf(section)) == 0 ? TRUE : FALSE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_unlock(MutexOf(section)); }

// No thread may hold the section now, and it must be initialized again before further use.
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(MutexOf(section)); }

}  // extern "C"
