// Zeroed engine allocations and the PDEV block list.
#include "core/kernel/services/km_memory.h"

#include <cstddef>
#include <cstring>

// Hands out engine memory as single zeroed blocks or as blocks chained to a heap, which one call
// can free together. Each chained block keeps its link in front of the bytes the caller sees.
// _HEAPALLOC puts a block at the head, HEAPFREE finds it again by the address of those bytes, and
// HEAPDESTROY walks the chain.
struct KmHeapBlock {
  KmHeapBlock* next;
  alignas(std::max_align_t) BYTE bytes[1];
};

namespace {

constexpr size_t kLinkSize = offsetof(KmHeapBlock, bytes);

}  // namespace

PVOID NTKernel_MAlloc(ULONG size) { return EngAllocMem(FL_ZERO_MEMORY, size, kTagGeneral); }

PVOID MEMREALLOC(PVOID old, ULONG oldSize, ULONG newSize) {
  PVOID block = NTKernel_MAlloc(newSize);
  if (block == nullptr) return nullptr;
  if (old != nullptr) {
    std::memcpy(block, old, oldSize < newSize ? oldSize : newSize);
    EngFreeMem(old);
  }
  return block;
}

HKMHEAP HEAPCREATE() { return static_cast<HKMHEAP>(EngAllocMem(FL_ZERO_MEMORY, sizeof(KmHeap), kTagPdevHeap)); }

PVOID _HEAPALLOC(HKMHEAP heap, ULONG size, ULONG) {
  // Keeps link plus size within a ULONG; a wrapped sum would allocate a block smaller than asked
  // for.
  if (heap == nullptr || size > 0xFFFFFFFFu - kLinkSize) return nullptr;
  auto* block = static_cast<KmHeapBlock*>(EngAllocMem(0, static_cast<ULONG>(kLinkSize + size), kTagPdevHeap));
  if (block == nullptr) return nullptr;
  block->next = heap->first;
  heap->first = block;
  return block->bytes;
}

VOID HEAPFREE(HKMHEAP heap, PVOID pointer) {
  if (heap == nullptr || pointer == nullptr) return;
  // Walks the pointers that lead to blocks, so the head unlinks like any other block.
  for (KmHeapBlock** link = &heap->first; *link != nullptr; link = &(*link)->next) {
    if ((*link)->bytes == pointer) {
      KmHeapBlock* block = *link;
      *link = block->next;
      EngFreeMem(block);
      return;
    }
  }
}

VOID HEAPDESTROY(HKMHEAP heap) {
  if (heap == nullptr) return;
  for (KmHeapBlock* block = heap->first; block != nullptr;) {
    // The link lies inside the block, so it is read before the block is freed.
    KmHeapBlock* next = block->next;
    EngFreeMem(block);
    block = next;
  }
  EngFreeMem(heap);
}
