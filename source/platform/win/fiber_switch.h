// The bare stack switch under the fibers: saves what a call must keep (the callee-saved registers and
// the floating-point control words) on the running stack and resumes another, with no system call.
#pragma once

#include <cstddef>

namespace kvt::win {

#if defined(__x86_64__)
#define KVT_FIBER_OWN_SWITCH 1

// A suspended stack: where its saved registers lie.
using SuspendedStack = void*;

// Lays out a fresh stack whose first resumption calls entry(argument), with the calling thread's
// floating-point control words; entry must never return.
SuspendedStack PrepareStack(void* low, size_t size, void (*entry)(void*), void* argument);

extern "C" {
// Suspends the running stack into *suspendTo and resumes `resume`.
__attribute__((visibility("hidden"))) void kvt_SwitchStack(SuspendedStack* suspendTo, SuspendedStack resume);
}
#endif

}  // namespace kvt::win
