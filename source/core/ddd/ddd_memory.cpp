// The reader's blocks in the user-mode modules come from the Windows global heap.
#include "core/ddd/ddd_services.h"

#include "platform/win/win32.h"

void* dddAlloc(size_t bytes) { return GlobalAlloc(GPTR, bytes == 0 ? 1 : bytes); }

void* dddAllocUnzeroed(size_t bytes) { return GlobalAlloc(GMEM_FIXED, bytes == 0 ? 1 : bytes); }

void dddFreeBlock(void* block) {
  if (block != nullptr) GlobalFree(block);
}
