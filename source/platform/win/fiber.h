// Fibers: stacks of their own that one thread switches between by hand, with no kernel wait. A
// thread becomes a fiber with ConvertThreadToFiber before it may switch; a fiber suspended by one
// thread may be switched to by another. Fibers are plain pointers, not kernel object handles.
#pragma once

#include "platform/win/types.h"

#define ERROR_ALREADY_FIBER 1280L
#define ERROR_ALREADY_THREAD 1281L

using LPFIBER_START_ROUTINE = void(WINAPI*)(LPVOID parameter);

extern "C" {

// A fiber that runs start(parameter) when first switched to; its routine must never return (it
// switches away for good instead). stackSize 0 gives a thread's default stack. Null when out of memory.
LPVOID WINAPI CreateFiber(SIZE_T stackSize, LPFIBER_START_ROUTINE start, LPVOID parameter);
// Frees a fiber that is not running; whatever its suspended frames hold is not unwound.
void WINAPI DeleteFiber(LPVOID fiber);

// The calling thread as a fiber; null with ERROR_ALREADY_FIBER when it is one already.
LPVOID WINAPI ConvertThreadToFiber(LPVOID parameter);
// Back to a plain thread; FALSE with ERROR_ALREADY_THREAD when it was not a fiber.
BOOL WINAPI ConvertFiberToThread();
// The running fiber of this thread; only meaningful on a thread that is a fiber.
LPVOID WINAPI GetCurrentFiber();

// Suspends the running fiber and runs `fiber` on this thread. The caller must be a fiber.
void WINAPI SwitchToFiber(LPVOID fiber);

}  // extern "C"
