/*
 * Compares the sizes a job-header block declares with the bytes it came in, first for the tables
 * as a whole and then entry by entry.
 */
#include "winnt4.0/spool/parse/jcl_headers.h"

#include "winnt4.0/spool/parse/kvt_object.h"

bool JclHeadersCountsFit(const BYTE* fixed, DWORD size) {
  if (size < kJclHeadersFixed) return false;
  const uint64_t count = KvtU32(fixed);
  const uint64_t entrySize = KvtU32(fixed + 4);
  return count != 0 && entrySize >= 4 && kJclHeadersFixed + count * entrySize + count * 4 <= size;
}

bool JclHeadersFit(const BYTE* block, DWORD size) {
  if (!JclHeadersCountsFit(block, size)) return false;
  const uint64_t count = KvtU32(block);
  const uint64_t entrySize = KvtU32(block + 4);
  const uint64_t offsetsAt = kJclHeadersFixed + count * entrySize;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t entry = kJclHeadersFixed + i * entrySize;
    const uint64_t textLength = KvtU32(block + entry);
    const uint64_t placeholder = KvtU32(block + offsetsAt + i * 4);
    // The length word uses 4 bytes of the entry, so an entry size of 100 leaves 96 for text.
    if (textLength > entrySize - 4 || placeholder > textLength) return false;
  }
  return true;
}
