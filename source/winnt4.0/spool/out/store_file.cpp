/*
 * Puts one 64 KB block of memory in front of a temporary file and uses it in turn for gathering
 * appended bytes and for reading ahead, with blockPending telling which. An append discards what
 * was read ahead, and a read first flushes what was gathered, so the two uses do not mix. While
 * bytes are pending, the block continues the file from blockStart. storeFile_open has to succeed
 * first, as append and read fail on a closed file.
 */
#include "winnt4.0/spool/out/store_file.h"

#include <cstring>

#include "platform/win/win32.h"

namespace {

bool WriteAtEnd(StoreFile* file, const void* bytes, DWORD count) {
  // Reads and patches move the file position, so it is set to the end before the write.
  return tempFile_seekLast(&file->record) >= 0 && tempFile_write(&file->record, bytes, count) == static_cast<LONG>(count);
}

bool ReadFromFile(StoreFile* file, DWORD offset, void* buffer, DWORD count) {
  return tempFile_seekSet(&file->record, offset) >= 0 &&
         tempFile_read(&file->record, buffer, count) == static_cast<LONG>(count);
}

}  // namespace

void storeFile_init(StoreFile* file, HINSTANCE resourceInstance, LPCWSTR listRoot) {
  tempFile_init(&file->record, FALSE, resourceInstance, listRoot);
  file->blockLength = 0;
  file->blockPending = false;
}

bool storeFile_open(StoreFile* file) {
  if (file->block == nullptr) file->block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, kStoreBlockSize));
  if (file->block == nullptr) return false;
  file->blockLength = 0;
  file->blockPending = false;
  if (tempFile_open(&file->record) == 0) return true;
  GlobalFree(file->block);
  file->block = nullptr;
  return false;
}

int storeFile_closeAndDelete(StoreFile* file) {
  if (file->block != nullptr) GlobalFree(file->block);
  file->block = nullptr;
  file->blockLength = 0;
  file->blockPending = false;
  return tempFile_closeAndDelete(&file->record);
}

bool storeFile_isOpen(const StoreFile* file) { return tempFile_status(&file->record) == 1 && file->block != nullptr; }

DWORD storeFile_size(const StoreFile* file) {
  return file->blockPending ? file->blockStart + file->blockLength : tempFile_getWritten(&file->record);
}

bool storeFile_flush(StoreFile* file) {
  if (!file->blockPending) return true;
  // Cleared before the write, so after a failure the bytes are dropped and not tried again.
  file->blockPending = false;
  const DWORD length = file->blockLength;
  file->blockLength = 0;
  return WriteAtEnd(file, file->block, length);
}

bool storeFile_append(StoreFile* file, const void* bytes, DWORD count) {
  if (!storeFile_isOpen(file)) return false;
  if (count == 0) return true;
  if (!file->blockPending) {
    file->blockStart = tempFile_getWritten(&file->record);
    file->blockLength = 0;  // what was read ahead goes
    file->blockPending = true;
  }
  // With 65,000 bytes gathered, 536 are free; another 1,000 flush the block and begin a new one at
  // the file's new end.
  if (count > kStoreBlockSize - file->blockLength) {
    if (!storeFile_flush(file)) return false;
    // A run as long as the block goes to the file at once.
    if (count >= kStoreBlockSize) return WriteAtEnd(file, bytes, count);
    file->blockStart = tempFile_getWritten(&file->record);
    file->blockPending = true;
  }
  std::memcpy(file->block + file->blockLength, bytes, count);
  file->blockLength += count;
  return true;
}

bool storeFile_putU32At(StoreFile* file, DWORD offset, DWORD value) {
  if (uint64_t{offset} + 4 > storeFile_size(file)) return false;
  BYTE bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  // An offset at or past blockStart is still in memory and needs no file access. Anything earlier,
  // even if it straddles the border, is written to the file after a flush.
  if (file->blockPending && offset >= file->blockStart) {
    std::memcpy(file->block + (offset - file->blockStart), bytes, 4);
    return true;
  }
  if (!storeFile_flush(file)) return false;
  file->blockLength = 0;
  return tempFile_seekSet(&file->record, offset) >= 0 && tempFile_write(&file->record, bytes, 4) == 4;
}

bool storeFile_read(StoreFile* file, DWORD offset, void* buffer, DWORD count) {
  if (!storeFile_isOpen(file) || !storeFile_flush(file)) return false;
  const uint64_t end = uint64_t{offset} + count;
  if (offset < file->blockStart || end > uint64_t{file->blockStart} + file->blockLength) {
    const DWORD size = tempFile_getWritten(&file->record);
    if (end > size) return false;
    if (count > kStoreBlockSize) return ReadFromFile(file, offset, buffer, count);
    // At least count bytes, since the range ends within the file and count is no larger than the
    // block.
    const DWORD fill = size - offset < kStoreBlockSize ? size - offset : kStoreBlockSize;
    // Emptied before the block is overwritten, so a failed read cannot leave the old range looking
    // valid.
    file->blockLength = 0;
    if (!ReadFromFile(file, offset, file->block, fill)) return false;
    file->blockStart = offset;
    file->blockLength = fill;
  }
  std::memcpy(buffer, file->block + (offset - file->blockStart), count);
  return true;
}
