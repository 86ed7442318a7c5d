// The reader's blocks in kvtrender are engine allocations, zeroed unless the reader fills them whole.
#include "core/ddd/ddd_services.h"
#include "core/kernel/services/km_memory.h"

void* dddAlloc(size_t bytes) {
  if (bytes > 0xFFFFFFFFu) return nullptr;
  return NTKernel_MAlloc(static_cast<ULONG>(bytes == 0 ? 1 : bytes));
}

void* dddAllocUnzeroed(size_t bytes) {
  if (bytes > 0xFFFFFFFFu) return nullptr;
  return EngAllocMem(0, static_cast<ULONG>(bytes == 0 ? 1 : bytes), kTagGeneral);
}

void dddFreeBlock(void* block) {
  if (block != nullptr) EngFreeMem(block);
}
