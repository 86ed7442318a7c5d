// The parser thread of a job and its dispatch table: each stream command is looked up by its code
// and handed to its handler, which returns non-zero for success.
#pragma once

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

// The thread function: reads and dispatches commands until the data ends or the job fails.
DWORD WINAPI Parser(LPVOID context);

// Reads exactly `size` payload bytes; false when the stream ends first.
bool ReadPayload(SplJobContext* context, void* destination, DWORD size);
