/*
 * Reads tagged blocks one after another from a cursor over bytes already in memory. Each reader
 * checks the tag and the stated length against what is left, copies the content, and moves the
 * cursor on success. The fax reader takes the whole remainder, so it has to run last.
 */
#include "core/nondev/nondev_blocks.h"

#include "core/nondev/nondev_store.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

// 16 bytes are seven characters and the NUL, so a longer tag with the same start does not match.
bool SameTag(const WCHAR* stored, const char16_t* tag) { return std::memcmp(stored, tag, 16) == 0; }

BYTE* CopyBlock(const BYTE* data, DWORD bytes) {
  BYTE* block = static_cast<BYTE*>(GlobalAlloc(GPTR, bytes));
  if (block != nullptr) std::memcpy(block, data, bytes);
  return block;
}

}  // namespace

BOOL nonDev_IsFaxBlock(const BYTE* block, DWORD bytes) {
  if (block == nullptr || bytes < kFaxBlockBaseBytes) return FALSE;
  if (std::memcmp(block, kFaxBlockTag, 16) != 0) return FALSE;
  WORD count = 0;
  std::memcpy(&count, block + kFaxCountOffset, sizeof count);
  // Two destinations need exactly 1442 + 2 * 742 = 2926 bytes.
  return bytes == nonDev_FaxBlockBytes(count);
}

BOOL local_GetNonDevDat(NonDevCursor* cursor, HANDLE printer, NONDEVDAT* target) {
  NonDevHeader header;
  if (cursor->Left() < sizeof header) return FALSE;
  std::memcpy(&header, cursor->data + cursor->used, sizeof header);
  if (!SameTag(header.szTag, kNonDevTag) || header.dwVersion > kNonDevBlockVersion) return FALSE;
  if (header.dwBytes > cursor->Left() - sizeof header) return FALSE;
  // Defaults go in first, so the fields an older, shorter record lacks hold the printer's values.
  if (header.dwVersion < kNonDevBlockVersion && !nonDev_SetDefaultData(printer, target)) return FALSE;
  const DWORD take = header.dwBytes < kNonDevDatSize ? header.dwBytes : kNonDevDatSize;
  std::memcpy(target, cursor->data + cursor->used + sizeof header, take);
  target->wStructVersion = kNonDevBlockVersion;
  // Steps by the recorded length, not by the bytes taken, so the tail of a longer record is
  // skipped.
  cursor->used += sizeof header + header.dwBytes;
  return TRUE;
}

BOOL local_GetZPKInfo(NonDevCursor* cursor, BYTE** settings, DWORD* bytes) {
  *settings = nullptr;
  *bytes = 0;
  ZpkInfoHeader header;
  if (cursor->Left() < sizeof header) return FALSE;
  std::memcpy(&header, cursor->data + cursor->used, sizeof header);
  if (!SameTag(header.szTag, kZpkInfoTag) || header.dwBytes > cursor->Left() - sizeof header) return FALSE;
  // Zero bytes is a valid block: the result is 1 with a null pointer.
  if (header.dwBytes != 0) {
    *settings = CopyBlock(cursor->data + cursor->used + sizeof header, header.dwBytes);
    if (*settings == nullptr) return FALSE;
  }
  *bytes = header.dwBytes;
  cursor->used += sizeof header + header.dwBytes;
  return TRUE;
}

BOOL local_GetFaxData(NonDevCursor* cursor, BYTE** fax) {
  *fax = nullptr;
  if (!nonDev_IsFaxBlock(cursor->data + cursor->used, cursor->Left())) return FALSE;
  *fax = CopyBlock(cursor->data + cursor->used, cursor->Left());
  if (*fax == nullptr) return FALSE;
  cursor->used = cursor->size;
  return TRUE;
}
