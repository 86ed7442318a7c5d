#include "winnt4.0/spool/parse/kvt_object.h"

#include <cstring>

#include "platform/win/win32.h"

KvtObject* KVTAllocObj(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter) {
  void* block = HeapAlloc(context->heap, HEAP_ZERO_MEMORY, sizeof(KvtObject) + size);
  if (block == nullptr) return nullptr;
  auto* object = static_cast<KvtObject*>(block);
  object->size = size;
  object->code = code;
  object->emitter = emitter;
  return object;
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

void KVTFreeObj(SplJobContext* context, KvtObject* object) {
  while (object != nullptr) {
    KvtObject* next = object->next;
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
