// The page store's temporary file, written and read through one block of memory. Appended bytes
// gather in the block and reach the file when it is full or when the store closes a page; a replay's
// small reads are served from a block read ahead. The block holds one or the other, and the record
// keeps the file's end, so the file is asked only for whole blocks.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/tempfile/temp_file.h"

inline constexpr DWORD kStoreBlockSize = 0x10000;

struct StoreFile {
  TempFileRecord record;
  BYTE* block = nullptr;  // kStoreBlockSize bytes while the file is open
  DWORD blockStart = 0;   // the file offset of the block's first byte
  DWORD blockLength = 0;  // 0: the block holds nothing
  bool blockPending = false;  // the block holds appended bytes the file has not had yet
};

// A closed file whose failure box comes from the resource module.
void storeFile_init(StoreFile* file, HINSTANCE resourceInstance, LPCWSTR listRoot);
// A new, empty temporary file with its block; false when either cannot be had.
bool storeFile_open(StoreFile* file);
// Drops the block and deletes the file; 0, or -1 when the file could not be deleted.
int storeFile_closeAndDelete(StoreFile* file);
bool storeFile_isOpen(const StoreFile* file);
// The file's length with the bytes still gathering.
DWORD storeFile_size(const StoreFile* file);
bool storeFile_append(StoreFile* file, const void* bytes, DWORD count);
// Overwrites 4 bytes (little-endian) that were appended before.
bool storeFile_putU32At(StoreFile* file, DWORD offset, DWORD value);
// Hands the gathered bytes to the file (the write-failure box of the temporary file on failure).
bool storeFile_flush(StoreFile* file);
// Reads appended bytes; false for a range past the end or a failed read.
bool storeFile_read(StoreFile* file, DWORD offset, void* buffer, DWORD count);
