/*
 * Drives a job's command stream and reads command payloads. Parser takes one header at a time, and
 * the handler it finds must consume that command's payload, since the next header is read from
 * wherever the stream then stands. The payload readers share ReadPayloadInSteps and differ in the
 * memory they grow.
 */
#include "winnt4.0/spool/parse/parser.h"

#include <cstring>
#include <new>

#include "winnt4.0/spool/job/spl_handover.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/store/page_storing.h"

bool ReadPayload(SplJobContext* context, void* destination, DWORD size) {
  return GetData(context, static_cast<BYTE*>(destination), size) == size;
}

bool ReadPayloadBlock(SplJobContext* context, DWORD size, const BYTE* head, DWORD headSize, std::vector<BYTE>& out) {
  try {
    out.assign(head, head + headSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (size == headSize) return true;
  return ReadPayloadInSteps(context, size, headSize, [&](DWORD capacity) -> BYTE* {
    try {
      out.resize(capacity);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return out.data();
  });
}

KvtObject* ReadObjectPayload(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter, const BYTE* head,
                             DWORD headSize) {
  KvtObject* object = nullptr;
  const bool read = ReadPayloadInSteps(context, size, headSize, [&](DWORD capacity) -> BYTE* {
    KvtObject* room = object == nullptr ? KVTAllocObjToFill(context, capacity, code, emitter)
                                        : KVTResizeObj(context, object, capacity);
    if (room == nullptr) return nullptr;
    // Only the first block needs the head copied in; later resizes must preserve it. The first
    // capacity is never below headSize, so it fits.
    if (object == nullptr) std::memcpy(room->Payload(), head, headSize);
    object = room;
    return object->Payload();
  });
  if (read) return object;
  // A failed resize leaves object at its previous block, which is released here.
  if (object != nullptr) KVTFreeObj(context, object);
  return nullptr;
}

void Parser(SplJobContext* context) {
  KvtCommandHeader header{};
  while (GetData(context, reinterpret_cast<BYTE*>(&header), sizeof(header)) == sizeof(header)) {
    const ParseRow* row = FindParseRow(KvtHeaderCode(header));
    if (row == nullptr) {
      SplFailJob(context);
      break;
    }
    if (!row->handler(context, &header))
      SplFailJob(context);
    else if (jobOutput_allOpenBits(context))
      jobOutput_informEndDDI(context);
  }
}
