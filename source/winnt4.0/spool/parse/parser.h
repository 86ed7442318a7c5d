// The parser of a job and its dispatch table: each stream command is looked up by its code
// and handed to its handler, which returns non-zero for success.
#pragma once

#include <algorithm>
#include <vector>

#include "winnt4.0/spool/parse/kvt_object.h"

using ParseHandler = BOOL (*)(SplJobContext* context, const KvtCommandHeader* header);

struct ParseRow {
  WORD code;      // the two code bytes, first in the low half; 0 ends the table
  WORD mnemonic;  // two letters, the first in the high byte (0x2020 for none)
  ParseHandler handler;
};

inline constexpr size_t kParseTableRows = 124;
extern const ParseRow ParseTable[kParseTableRows + 1];

// The row of a code, or null when the table has none.
const ParseRow* FindParseRow(WORD code);

// Reads and dispatches commands until the data ends or the job fails.
void Parser(SplJobContext* context);

// Reads exactly `size` payload bytes; false when the stream ends first.
bool ReadPayload(SplJobContext* context, void* destination, DWORD size);

// A payload's memory grows with what has arrived: the first step holds at most kPayloadFirstStep
// bytes and each further step at most doubles what has been read, so a stated length alone never
// decides how much memory is taken. grow(capacity) makes room for capacity bytes, keeping those
// already read, and answers their start (null when memory runs out); the first `done` bytes are in
// place. False when the stream ends first or memory runs out.
inline constexpr DWORD kPayloadFirstStep = 64 * 1024;
template <class Grow>
bool ReadPayloadInSteps(SplJobContext* context, DWORD size, DWORD done, Grow grow) {
  DWORD capacity = std::max(done, std::min(size, kPayloadFirstStep));
  for (;;) {
    BYTE* destination = grow(capacity);
    if (destination == nullptr || !ReadPayload(context, destination + done, capacity - done)) return false;
    if (capacity == size) return true;
    done = capacity;
    capacity = capacity > size / 2 ? size : capacity * 2;
  }
}

// A payload of `size` bytes read in steps into `out`, the first `headSize` of them given in `head`.
bool ReadPayloadBlock(SplJobContext* context, DWORD size, const BYTE* head, DWORD headSize, std::vector<BYTE>& out);

// A new object of `size` payload bytes, the first `headSize` of them given in `head` (the fixed part
// the caller has read and checked), the rest read in steps. Null when the stream ends first or
// memory runs out.
KvtObject* ReadObjectPayload(SplJobContext* context, DWORD size, WORD code, KvtEmitter emitter, const BYTE* head,
                             DWORD headSize);
