// The 4096-byte output buffer through which every stream byte passes on its way to EngWritePrinter.
#include <cstring>

#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {
namespace {

// Pieces larger than this go out directly once the buffer is empty.
constexpr DWORD kDirectThreshold = 1024;

// A short count is a failure just like a refused call, and either one leaves kPdevWriteFailed set
// in the stream's flags.
BOOL WriteToPrinter(PKVTSTREAM s, BYTE* bytes, DWORD count) {
  DWORD written = 0;
  if (!EngWritePrinter(s->printer, bytes, count, &written) || written != count) {
    s->flags |= kPdevWriteFailed;
    return FALSE;
  }
  return TRUE;
}

void Empty(PKVTSTREAM s) {
  s->out.used = 0;
  s->out.writePtr = s->out.buffer;
}

}  // namespace

void psinitbuf(PKVTSTREAM s) {
  s->out.capacity = kOutputCapacity;
  Empty(s);
}

// The buffer ends up empty whatever happens. FALSE means that this call's own write failed; an
// empty buffer or an already failed stream gives TRUE, and in the second case the waiting bytes
// are dropped.
BOOL psflush(PKVTSTREAM s) {
  BOOL ok = TRUE;
  if (s->out.used != 0 && !StreamFailed(s)) ok = WriteToPrinter(s, s->out.buffer, s->out.used);
  Empty(s);
  return ok;
}

BOOL pswrite(PKVTSTREAM s, const void* bytes, DWORD count) {
  if (StreamFailed(s)) return FALSE;
  const BYTE* from = static_cast<const BYTE*>(bytes);
  if (s->out.used + count <= s->out.capacity) {
    if (count != 0) std::memcpy(s->out.writePtr, from, count);
    s->out.writePtr += count;
    s->out.used += count;
    return TRUE;
  }
  if (!psflush(s)) return FALSE;
  DWORD remaining = count;
  // psflush has emptied the buffer, so it serves as scratch space here. With a capacity of 4096,
  // 9000 bytes go out as 4096 and 4096, and the last 808 stay buffered because they do not exceed
  // the threshold.
  while (remaining > kDirectThreshold) {
    DWORD piece = remaining < s->out.capacity ? remaining : s->out.capacity;
    std::memcpy(s->out.buffer, from, piece);
    if (!WriteToPrinter(s, s->out.buffer, piece)) return FALSE;
    from += piece;
    remaining -= piece;
  }
  if (remaining != 0) std::memcpy(s->out.buffer, from, remaining);
  s->out.used = remaining;
  s->out.writePtr = s->out.buffer + remaining;
  return TRUE;
}

// High byte first, unlike the little-endian values of KvtPacket: 0x1234 goes out as 12 34.
BOOL psputword(PKVTSTREAM s, WORD value) {
  const BYTE bytes[2] = {static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
  return pswrite(s, bytes, 2);
}

BOOL psputlong(PKVTSTREAM s, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value >> 24), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
  return pswrite(s, bytes, 4);
}

BOOL psputfloat(PKVTSTREAM s, DWORD floatBits) { return psputlong(s, floatBits); }

void init_cgs(PKVTSTREAM s) {
  KvtGraphicsState& gs = s->gs;
  // The assignment below overwrites the pointer, so the path has to be freed first or it would
  // leak.
  if (gs.clipPath != nullptr) EngFreeMem(gs.clipPath);
  gs = KvtGraphicsState{};
  FLOATOBJ_SetLong(&gs.ctm[0], 1);
  FLOATOBJ_SetLong(&gs.ctm[3], 1);
  gs.value3 = 3;
}

}  // namespace kvt::stream
