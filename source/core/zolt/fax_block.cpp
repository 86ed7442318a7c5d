/*
 * Checks, copies, reads and stores a fax destination block: a tagged header with a count, followed
 * by records of equal use. Blocks enter through the creating function, which verifies them before
 * handing out a new allocation that DeleteFaxAddressInfo frees. The readers then check indexes
 * only against the count held in the block, so they depend on that earlier verification.
 */
#include "core/zolt/fax_block.h"

#include "core/nondev/nondev_store.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

// The count is stored low byte first: bytes 0x2C, 0x01 give 300. The caller must know that the
// block reaches past byte 17.
WORD CountOf(const BYTE* block) { return static_cast<WORD>(block[16] | block[17] << 8); }

}  // namespace

bool FaxBlockIsSound(const BYTE* block, DWORD size) {
  // The size test comes first, because the tag and the count are read from the header.
  if (block == nullptr || size < kFaxAddressHeaderSize) return false;
  if (std::memcmp(block, kFaxAddressTag, sizeof(kFaxAddressTag)) != 0) return false;
  const WORD count = CountOf(block);
  return count <= kFaxMaxDestinations && size >= FaxAddressInfoSize(count);
}

BYTE* CreateFaxAddressInfoFromMem(HANDLE printer, DWORD length, const BYTE* block, WORD* count) {
  if (block == nullptr) {
    BYTE* stored = nullptr;
    DWORD bytes = 0;
    if (!nonDev_LoadFaxData_v1(printer, &stored, &bytes)) return nullptr;
    // The loaded block belongs to this function until it is returned, so a refused one is freed
    // here.
    if (!FaxBlockIsSound(stored, bytes)) {
      GlobalFree(stored);
      return nullptr;
    }
    if (count != nullptr) *count = CountOf(stored);
    return stored;
  }
  if (!FaxBlockIsSound(block, length)) return nullptr;
  BYTE* copy = static_cast<BYTE*>(GlobalAlloc(GPTR, length));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, block, length);
  if (count != nullptr) *count = CountOf(copy);
  return copy;
}

BOOL GetFaxAddressHeaderInfo(const BYTE* block, FaxAddressHeaderInfo* header) {
  if (block == nullptr || header == nullptr) return FALSE;
  std::memcpy(header, block, sizeof(*header));
  return TRUE;
}

BOOL GetFaxAddressData(const BYTE* block, WORD index, FaxAddressData* data) {
  if (block == nullptr || data == nullptr || index >= CountOf(block)) return FALSE;
  // The size of a block with index records is also the offset of record index, as the records
  // before it fill exactly that space.
  std::memcpy(data, block + FaxAddressInfoSize(index), sizeof(*data));
  return TRUE;
}

// The pointer leads into the caller's block, so it is not freed separately and is valid only as
// long as the block.
BOOL GetAddressDataPointer(int kind, BYTE* block, WORD index, BYTE** pointer) {
  if (block == nullptr || pointer == nullptr) return FALSE;
  if (kind == 0) {
    *pointer = block;
    return TRUE;
  }
  if (index >= CountOf(block)) return FALSE;
  *pointer = block + FaxAddressInfoSize(index);
  return TRUE;
}

BOOL DeleteFaxAddressInfo(BYTE* block) {
  if (block != nullptr) GlobalFree(block);
  return TRUE;
}

BOOL SaveFaxAddressInfo(HANDLE printer, WORD length, LPCWSTR fileName, const BYTE* block) {
  if (block == nullptr || !FaxBlockIsSound(block, length)) return FALSE;
  if (fileName == nullptr) return nonDev_SaveFaxData_v1(printer, block, length);
  HANDLE file = CreateFileW(fileName, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  // A short write counts as failure even when WriteFile itself succeeds.
  const BOOL ok = WriteFile(file, block, length, &written, nullptr) && written == length;
  CloseHandle(file);
  return ok;
}
