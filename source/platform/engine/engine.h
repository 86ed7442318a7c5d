// The graphics engine's services that kvtrender calls: memory, semaphores, printer output, debug
// output, last error and the engine's floating-point object. Test hooks are in engine_hooks.h.
#pragma once

#include <cstdarg>

#include "platform/win/types.h"

KVT_DECLARE_HANDLE(HSEMAPHORE);
KVT_DECLARE_HANDLE(HDEV);

// EngAllocMem flags.
#define FL_ZERO_MEMORY 0x00000001
#define FL_NONPAGED_MEMORY 0x00000002

// Engine pool memory. Blocks are tracked with their tags so tests can find leaks.
PVOID EngAllocMem(ULONG flags, ULONG size, ULONG tag);
VOID EngFreeMem(PVOID block);

// Engine semaphores: recursive locks owned by a thread.
HSEMAPHORE EngCreateSemaphore();
VOID EngAcquireSemaphore(HSEMAPHORE semaphore);
VOID EngReleaseSemaphore(HSEMAPHORE semaphore);
VOID EngDeleteSemaphore(HSEMAPHORE semaphore);

// Writes into the print job behind a printer handle that the engine gave the driver.
BOOL EngWritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written);

// Debug output to the kernel debugger (here: a capture that tests read, and stderr when asked).
VOID EngDebugPrint(PCHAR prefix, PCHAR format, va_list args);

VOID EngSetLastError(ULONG error);
ULONG EngGetLastError();

// The engine's floating-point object: an IEEE single in this layer.
using FLOATOBJ = float;
using PFLOATOBJ = FLOATOBJ*;
using FLOATL = float;

VOID FLOATOBJ_SetFloat(PFLOATOBJ value, FLOATL f);
VOID FLOATOBJ_SetLong(PFLOATOBJ value, LONG l);
LONG FLOATOBJ_GetFloat(PFLOATOBJ value);  // the IEEE single bits of the value
LONG FLOATOBJ_GetLong(PFLOATOBJ value);   // the value truncated towards zero
VOID FLOATOBJ_AddFloat(PFLOATOBJ value, FLOATL f);
VOID FLOATOBJ_AddLong(PFLOATOBJ value, LONG l);
VOID FLOATOBJ_Add(PFLOATOBJ value, PFLOATOBJ other);
VOID FLOATOBJ_SubFloat(PFLOATOBJ value, FLOATL f);
VOID FLOATOBJ_SubLong(PFLOATOBJ value, LONG l);
VOID FLOATOBJ_Sub(PFLOATOBJ value, PFLOATOBJ other);
VOID FLOATOBJ_MulFloat(PFLOATOBJ value, FLOATL f);
VOID FLOATOBJ_MulLong(PFLOATOBJ value, LONG l);
VOID FLOATOBJ_Mul(PFLOATOBJ value, PFLOATOBJ other);
VOID FLOATOBJ_DivFloat(PFLOATOBJ value, FLOATL f);
VOID FLOATOBJ_DivLong(PFLOATOBJ value, LONG l);
VOID FLOATOBJ_Div(PFLOATOBJ value, PFLOATOBJ other);
VOID FLOATOBJ_Neg(PFLOATOBJ value);
BOOL FLOATOBJ_EqualLong(PFLOATOBJ value, LONG l);
BOOL FLOATOBJ_Equal(PFLOATOBJ value, PFLOATOBJ other);
BOOL FLOATOBJ_GreaterThanLong(PFLOATOBJ value, LONG l);
BOOL FLOATOBJ_GreaterThan(PFLOATOBJ value, PFLOATOBJ other);
BOOL FLOATOBJ_LessThanLong(PFLOATOBJ value, LONG l);
BOOL FLOATOBJ_LessThan(PFLOATOBJ value, PFLOATOBJ other);
