// The reader's blocks in kvtrender are zeroed engine allocations.
#include "core/ddd/ddd_services.h"
#include "core/kernel/services/km_memory.h"

void* dddAlloc(size_t bytes) {
  if (bytes > 0xFFFFFFFFu) return nullptr;
  return NTKernel_MAlloc(static_cast<ULONG>(bytes == 0 ? 1 : bytes));
}

void dddFreeBlock(void* block) {
  if (block != nullptr) EngFreeMem(block);
}
