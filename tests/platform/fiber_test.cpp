#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <thread>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "platform/win/fiber.h"
#include "platform/win/system.h"
#include "platform/win/thread.h"

namespace {

// A consumer fiber that takes one value per turn and switches back to whoever handed it.
struct Relay {
  LPVOID consumer = nullptr;
  LPVOID feeder = nullptr;
  int value = 0;
  int sum = 0;
  DWORD lastThread = 0;
  bool stop = false;
};

// Deep enough that a small stack would overflow: the fiber's stack is a thread's.
int TouchStack(int depth) {
  volatile char block[16 * 1024];
  std::memset(const_cast<char*>(block), depth, sizeof block);
  return depth == 0 ? block[100] : TouchStack(depth - 1) + block[200];
}

void WINAPI Consume(LPVOID parameter) {
  auto* relay = static_cast<Relay*>(parameter);
  relay->sum += TouchStack(32);  // 512 KB
  for (;;) {
    SwitchToFiber(relay->feeder);
    if (relay->stop) break;
    relay->sum += relay->value;
    relay->lastThread = GetCurrentThreadId();
  }
  relay->sum = -relay->sum;  // ended
  for (;;) SwitchToFiber(relay->feeder);
}

// Feeds the consumer one value from the calling thread.
void Feed(Relay* relay, int value) {
  relay->feeder = ConvertThreadToFiber(nullptr);
  ASSERT_NE(relay->feeder, nullptr);
  relay->value = value;
  SwitchToFiber(relay->consumer);
  EXPECT_EQ(GetCurrentFiber(), relay->feeder);
  EXPECT_TRUE(ConvertFiberToThread());
}

TEST(FiberTest, AFiberRunsOnTheThreadsThatSwitchToItInTurn) {
  Relay relay;
  relay.consumer = CreateFiber(0, Consume, &relay);
  ASSERT_NE(relay.consumer, nullptr);
  Feed(&relay, 0);  // the first switch runs the routine up to its first switch back
  const int start = relay.sum;
  for (int i = 1; i <= 100; ++i) Feed(&relay, i);
  EXPECT_EQ(relay.sum, start + 5050);
  EXPECT_EQ(relay.lastThread, GetCurrentThreadId());

  // Suspended by this thread, resumed and ended by another.
  std::thread([&] {
    Feed(&relay, 1000);
    EXPECT_EQ(relay.lastThread, GetCurrentThreadId());
    relay.stop = true;
    Feed(&relay, 0);
  }).join();
  EXPECT_EQ(relay.sum, -(start + 6050));
  DeleteFiber(relay.consumer);
}

TEST(FiberTest, ConversionIsRefusedTwice) {
  EXPECT_FALSE(ConvertFiberToThread());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_THREAD));
  LPVOID self = ConvertThreadToFiber(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(ConvertThreadToFiber(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_FIBER));
  EXPECT_EQ(GetCurrentFiber(), self);
  EXPECT_TRUE(ConvertFiberToThread());
}

#if defined(__x86_64__)
// The rounding modes of the x87 unit and of SSE, which a switch must both carry.
struct RoundingModes {
  int x87 = -1;
  int sse = -1;
  bool operator==(const RoundingModes&) const = default;
};

RoundingModes CurrentRounding() {
  return {std::fegetround(), static_cast<int>((_mm_getcsr() >> 3) & 0xC00)};  // glibc reads the x87 word
}

struct Rounding {
  LPVOID fiber = nullptr;
  LPVOID caller = nullptr;
  RoundingModes seen;
};

// Rounds upward from its start and reports the modes it finds each time it is resumed.
void WINAPI RoundUpward(LPVOID parameter) {
  auto* rounding = static_cast<Rounding*>(parameter);
  std::fesetround(FE_UPWARD);
  for (;;) {
    SwitchToFiber(rounding->caller);
    rounding->seen = CurrentRounding();
  }
}

TEST(FiberTest, EachFiberKeepsItsOwnRoundingMode) {
  Rounding rounding;
  rounding.caller = ConvertThreadToFiber(nullptr);
  ASSERT_NE(rounding.caller, nullptr);
  rounding.fiber = CreateFiber(0, RoundUpward, &rounding);
  ASSERT_NE(rounding.fiber, nullptr);
  std::fesetround(FE_TOWARDZERO);
  SwitchToFiber(rounding.fiber);
  EXPECT_EQ(CurrentRounding(), (RoundingModes{FE_TOWARDZERO, FE_TOWARDZERO}));
  std::fesetround(FE_DOWNWARD);
  SwitchToFiber(rounding.fiber);
  EXPECT_EQ(rounding.seen, (RoundingModes{FE_UPWARD, FE_UPWARD}));
  EXPECT_EQ(CurrentRounding(), (RoundingModes{FE_DOWNWARD, FE_DOWNWARD}));
  std::fesetround(FE_TONEAREST);
  DeleteFiber(rounding.fiber);
  EXPECT_TRUE(ConvertFiberToThread());
}
#endif

}  // namespace
