// Kernel-mode memory of the driver data core: zeroed engine allocations and the per-PDEV block list.
#pragma once

#include "platform/engine/engine.h"

// Engine pool tags as they lie in memory.
inline constexpr ULONG kTagGeneral = 'm' << 24 | 's' << 16 | 'p' << 8 | 'D';  // "Dpsm"
inline constexpr ULONG kTagPdevHeap = 'h' << 24 | 's' << 16 | 'p' << 8 | 'D';  // "Dpsh"

// Zeroed allocation (tag "Dpsm"), freed with EngFreeMem; null on failure.
PVOID NTKernel_MAlloc(ULONG size);
// A new zeroed block with the first min(old, new) bytes of the old one, which is then freed;
// null on failure, the old block kept.
PVOID MEMREALLOC(PVOID old, ULONG oldSize, ULONG newSize);

// The block list of a PDEV: every block is freed with the list.
struct KmHeapBlock;
struct KmHeap {
  KmHeapBlock* first;
};
using HKMHEAP = KmHeap*;

HKMHEAP HEAPCREATE();
// A block of `size` bytes (not zeroed, tag "Dpsh") linked into the list; null on failure.
PVOID _HEAPALLOC(HKMHEAP heap, ULONG size, ULONG flags);
// Unlinks and frees the block; a pointer the list does not hold is ignored.
VOID HEAPFREE(HKMHEAP heap, PVOID block);
VOID HEAPDESTROY(HKMHEAP heap);
