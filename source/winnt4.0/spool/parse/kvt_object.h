// One parsed drawing or state command on its way to the output: a chunk of the job's private heap
// whose hidden header precedes the payload exactly as read from the stream. Variable parts stay at
// their (checked) offsets inside the payload; KvtObjectPart turns an offset slot into an address.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

#pragma pack(push, 1)
// The 6-byte header of every stream command.
struct KvtCommandHeader {
  BYTE code[2];
  DWORD length;  // little-endian on the wire, as on this host
};
#pragma pack(pop)
static_assert(sizeof(KvtCommandHeader) == 6);

inline WORD KvtHeaderCode(const KvtCommandHeader& header) {
  return static_cast<WORD>(header.code[0] | (header.code[1] << 8));
}

using KvtEmitter = BOOL (*)(SplJobContext* context, const KvtObject* object);

struct KvtObject {
  KvtObject* previous;
  KvtObject* next;  // extra chunks of the same object
  DWORD size;       // payload bytes
  WORD code;        // the two code bytes, first in the low half
  KvtEmitter emitter;
  BYTE* Payload() { return reinterpret_cast<BYTE*>(this + 1); }
  const BYTE* Payload() const { return reinterpret_cast<const BYTE*>(this + 1); }
};

KvtObject* KVTAllocObj(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter);
// The same for a caller that writes the whole payload at once: a reused block's payload is not zeroed.
KvtObject* KVTAllocObjToFill(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter);
KvtObject* KVTAllocMore(SplJobContext* context, KvtObject* object, DWORD size);
void KVTFreeObj(SplJobContext* context, KvtObject* object);
// The object, without extra chunks, grown to `size` payload bytes (its payload kept, the rest
// unset); it may move. Null when memory runs out (the object stays as it was) or when the object is
// one of the small ones kept for reuse, whose size cannot change.
KvtObject* KVTResizeObj(SplJobContext* context, KvtObject* object, DWORD size);
// A copy of the object with its whole chain; null when the heap is exhausted.
KvtObject* KVTCopyObj(SplJobContext* context, const KvtObject* object);

// Little-endian readers of payload fields; the caller has checked the payload's size.
inline WORD KvtU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline DWORD KvtU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
// And their writers.
inline void KvtPutU16(BYTE* p, WORD value) {
  p[0] = static_cast<BYTE>(value);
  p[1] = static_cast<BYTE>(value >> 8);
}
inline void KvtPutU32(BYTE* p, DWORD value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}
