#include "winnt4.0/spool/parse/kvt_object.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include <sanitizer/asan_interface.h>

#include "platform/win/win32.h"

namespace {

// Payloads up to 2048 bytes come in classes of the powers of two from 16; each keeps a few freed blocks.
constexpr DWORD kSmallestSpare = 16;
constexpr DWORD kSpareLargest = kSmallestSpare << (kSplSpareClasses - 1);
constexpr WORD kSparesPerClass = 16;

DWORD SpareClass(DWORD size) {
  return size <= kSmallestSpare ? 0 : std::bit_width(size - 1) - std::bit_width(kSmallestSpare - 1);
}
DWORD SpareCapacity(DWORD sizeClass) { return kSmallestSpare << sizeClass; }

// A kept block is out of bounds for the address sanitizer but for its link, as a freed one would be.
void Keep(KvtObjectSpares& spares, DWORD sizeClass, KvtObject* block) {
  block->previous = spares.lists[sizeClass];
  spares.lists[sizeClass] = block;
  ++spares.counts[sizeClass];
  ASAN_POISON_MEMORY_REGION(&block->next, sizeof(KvtObject) - offsetof(KvtObject, next) + SpareCapacity(sizeClass));
}

// A kept block of the class for a new object of `size` bytes, its payload zeroed as the heap gives it
// unless the caller fills it whole; null when none.
KvtObject* TakeKept(KvtObjectSpares& spares, DWORD size, bool zeroPayload) {
  const DWORD sizeClass = SpareClass(size);
  KvtObject* block = spares.lists[sizeClass];
  if (block == nullptr) return nullptr;
  ASAN_UNPOISON_MEMORY_REGION(&block->next, sizeof(KvtObject) - offsetof(KvtObject, next) + SpareCapacity(sizeClass));
  spares.lists[sizeClass] = block->previous;
  --spares.counts[sizeClass];
  *block = KvtObject{};
  if (zeroPayload) std::memset(block->Payload(), 0, size);
  return block;
}

KvtObject* AllocObj(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter, bool zeroPayload) {
  const bool small = size <= kSpareLargest;
  void* block = small ? TakeKept(context->spareObjects, size, zeroPayload) : nullptr;
  if (block == nullptr) {
    // A small block is made to the size of its class, so that any object of the class may reuse it.
    const DWORD capacity = small ? SpareCapacity(SpareClass(size)) : size;
    block = HeapAlloc(context->heap, HEAP_ZERO_MEMORY, sizeof(KvtObject) + capacity);
  }
  if (block == nullptr) return nullptr;
  auto* object = static_cast<KvtObject*>(block);
  object->size = size;
  object->code = code;
  object->emitter = emitter;
  return object;
}

}  // namespace

KvtObject* KVTAllocObj(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter) {
  return AllocObj(context, size, code, emitter, true);
}

KvtObject* KVTAllocObjToFill(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter) {
  return AllocObj(context, size, code, emitter, false);
}

KvtObject* KVTAllocMore(SplJobContext* context, KvtObject* object, DWORD size) {
  KvtObject* chunk = KVTAllocObj(context, size, object->code, object->emitter);
  if (chunk == nullptr) return nullptr;
  KvtObject* last = object;
  while (last->next != nullptr) last = last->next;
  last->next = chunk;
  chunk->previous = last;
  return chunk;
}

KvtObject* KVTResizeObj(SplJobContext* context, KvtObject* object, DWORD size) {
  if (object->next != nullptr || object->size <= kSpareLargest || size < object->size) return nullptr;
  auto* grown = static_cast<KvtObject*>(HeapReAlloc(context->heap, 0, object, sizeof(KvtObject) + size));
  if (grown == nullptr) return nullptr;
  grown->size = size;
  return grown;
}

void KVTFreeObj(SplJobContext* context, KvtObject* object) {
  while (object != nullptr) {
    KvtObject* next = object->next;
    const DWORD sizeClass = SpareClass(object->size);
    if (object->size <= kSpareLargest && context->spareObjects.counts[sizeClass] < kSparesPerClass)
      Keep(context->spareObjects, sizeClass, object);
    else
      HeapFree(context->heap, 0, object);
    object = next;
  }
}

KvtObject* KVTCopyObj(SplJobContext* context, const KvtObject* object) {
  KvtObject* copy = KVTAllocObj(context, object->size, object->code, object->emitter);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy->Payload(), object->Payload(), object->size);
  for (const KvtObject* chunk = object->next; chunk != nullptr; chunk = chunk->next) {
    KvtObject* more = KVTAllocMore(context, copy, chunk->size);
    if (more == nullptr) {
      KVTFreeObj(context, copy);
      return nullptr;
    }
    std::memcpy(more->Payload(), chunk->Payload(), chunk->size);
  }
  return copy;
}
