/*
 * Checks the thread and synchronisation calls: events with automatic and manual reset, waits on
 * one or several handles, suspended starts, exit codes, critical sections, interlocked operations
 * and the per-thread last error. A test typically passes a small shared structure or handle to a
 * thread function, steers it with events, waits for the thread to end and then reads its exit code
 * as the result. Because that shared state lives on the test's stack, the thread has to be
 * finished before the test returns. Short waits of 20 ms show that a thread is still blocked.
 */
#include <gtest/gtest.h>

#include "platform/win/system.h"
#include "platform/win/thread.h"
#include "support/sandbox_fixture.h"

#include <atomic>

namespace {

using ThreadTest = kvt::test::SandboxTest;

// Shared by the test and Consumer. `consumed` is raised before dataConsumed is set, so the test
// may read it plainly once its wait on that event returns.
struct Relay {
  HANDLE dataAvailable;
  HANDLE dataConsumed;
  int rounds;
  LONG consumed = 0;
};

// The parser-thread pattern: two auto-reset events handed back and forth without time-out.
DWORD WINAPI Consumer(LPVOID parameter) {
  auto* relay = static_cast<Relay*>(parameter);
  for (int i = 0; i < relay->rounds; ++i) {
    if (WaitForSingleObject(relay->dataAvailable, INFINITE) != WAIT_OBJECT_0) return 1;
    InterlockedIncrement(&relay->consumed);
    SetEvent(relay->dataConsumed);
  }
  return 42;
}

TEST_F(ThreadTest, AutoResetEventsAlternateTwoThreads) {
  // Both events start unset and reset themselves, so each SetEvent lets exactly one wait through
  // and the two sides have to take turns for 500 rounds.
  Relay relay{CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr), 500};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Consumer, &relay, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, GetCurrentThreadId());
  for (int i = 0; i < relay.rounds; ++i) {
    SetEvent(relay.dataAvailable);
    ASSERT_EQ(WaitForSingleObject(relay.dataConsumed, INFINITE), WAIT_OBJECT_0);
    ASSERT_EQ(relay.consumed, i + 1);
  }
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
  for (HANDLE h : {thread, relay.dataAvailable, relay.dataConsumed}) EXPECT_TRUE(CloseHandle(h));
}

DWORD WINAPI WaitForGate(LPVOID parameter) {
  WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
  return 7;
}

TEST_F(ThreadTest, ExitCodeIsStillActiveUntilTheThreadEnds) {
  HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForGate, gate, CREATE_SUSPENDED, nullptr);
  // With the gate open, the suspension is the one thing that can hold the thread back. The gate is
  // closed again before the resume, so the thread then blocks in its wait and its exit code reads
  // STILL_ACTIVE.
  SetEvent(gate);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT) << "a suspended thread does not run";
  ResetEvent(gate);
  // ResumeThread returns the suspend count from before the call, so 1 means the thread runs now.
  EXPECT_EQ(ResumeThread(thread), 1u);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  SetEvent(gate);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
  CloseHandle(gate);
}

TEST_F(ThreadTest, EventResetRulesAndMultipleWaits) {
  HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0) << "manual reset keeps its signal";
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT) << "auto reset gives its signal once";

  HANDLE both[] = {automatic, manual};
  // The automatic event was used up above, so the manual one at index 1 answers the wait.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), WAIT_TIMEOUT);
  SetEvent(automatic);
  // A successful wait-for-all returns WAIT_OBJECT_0 and consumes the automatic signal, while the
  // manual event stays set.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT) << "wait-for-all took the auto-reset signal";
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(manual);
  CloseHandle(automatic);
}

DWORD WINAPI WaitForEither(LPVOID parameter) {
  auto* events = static_cast<HANDLE*>(parameter);
  return WaitForMultipleObjects(2, events, FALSE, INFINITE);
}

TEST_F(ThreadTest, SetEventWakesAThreadThatWaitsForSeveralObjects) {
  HANDLE events[] = {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, WaitForEither, events, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT) << "no event is set yet";
  SetEvent(events[1]);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  // The thread returns the wait result as its exit code, so this shows that index 1 woke it.
  EXPECT_EQ(code, WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_TIMEOUT) << "the waiting thread took the signal";
  for (HANDLE h : {thread, events[0], events[1]}) CloseHandle(h);
}

// `value` is a plain long, so the lock is all that keeps increments from being lost.
struct Counter {
  CRITICAL_SECTION lock;
  long value = 0;
};

DWORD WINAPI AddMany(LPVOID parameter) {
  auto* counter = static_cast<Counter*>(parameter);
  for (int i = 0; i < 10000; ++i) {
    EnterCriticalSection(&counter->lock);
    EnterCriticalSection(&counter->lock);  // re-entrant, as on Windows
    ++counter->value;
    LeaveCriticalSection(&counter->lock);
    LeaveCriticalSection(&counter->lock);
  }
  return 0;
}

TEST_F(ThreadTest, CriticalSectionsAndInterlockedOperations) {
  Counter counter;
  InitializeCriticalSection(&counter.lock);
  HANDLE threads[4];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, AddMany, &counter, 0, nullptr);
  // The threads must have ended before the value is read and the lock deleted. Four threads of
  // 10000 rounds give 40000.
  EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(counter.value, 40000);
  for (HANDLE t : threads) CloseHandle(t);
  DeleteCriticalSection(&counter.lock);

  LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  // The last argument is the value compared with: 9 is not 8, so nothing is stored and the old 9
  // comes back. The second call matches and stores 1.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
  EXPECT_EQ(value, 1);
}

TEST_F(ThreadTest, LastErrorIsPerThread) {
  SetLastError(111);
  // The thread hands its own last error back as its exit code. The 111 set here has to survive
  // both the thread's 222 and the successful calls made before it is checked.
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD {
        SetLastError(222);
        return GetLastError();
      },
      nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 222u);
  EXPECT_EQ(GetLastError(), 111u);
  CloseHandle(thread);
}

}  // namespace
