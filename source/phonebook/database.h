// One open phone book of a context: the file it reads, the in-memory header, favourite names and
// index tables, the private working copy that takes every change, and the compacting close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phonebook/file_system.h"
#include "phonebook/tl_error.h"
#include "phonebook/telfile/tel_reader.h"

namespace kvt::phone {

enum class Table { kIndividuals, kGroups };

class Database {
 public:
  explicit Database(FileSystem& files) : files_(&files) {}
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void UseFileSystem(FileSystem& files) { files_ = &files; }

  int16_t Create(const std::string& path);
  int16_t Open(const std::string& path);
  // Nonzero discard drops every change; otherwise a modified phone book is compacted over its file.
  int16_t Close(bool discard);
  bool IsOpen() const { return file_ != nullptr; }

  // Moves the phone book into a private working copy before its first change.
  int16_t EnsureWorkingCopy();

  TelIndex& Index() { return *index_; }
  const TelIndex& Index() const { return *index_; }
  bool Is0200() const { return index_->is0200; }
  TelIndexEntry& Entry(Table table, uint16_t slot);

  // The record of a used entry, checked against the file; records (14, 15) when it cannot be had.
  bool ReadRecord(Table table, uint16_t slot, std::vector<uint8_t>& out);
  // Appends a record to the working copy; offset receives where it starts.
  bool AppendRecord(const std::vector<uint8_t>& record, uint32_t& offset);

  // Files every row-11 entry again by its reading.
  void ReclassifyOther();

  void Fail(TlError error) { lastError_ = error; }
  TlError LastError() const { return lastError_; }
  FileSystem& Files() { return *files_; }

 private:
  int16_t LoadIndex(File& file, TelIndex& index);
  int16_t CompactAndReplace();
  void Release();

  FileSystem* files_;
  std::unique_ptr<File> file_;
  std::unique_ptr<TelIndex> index_;
  std::string path_;
  std::string workingCopyPath_;
  bool modified_ = false;
  TlError lastError_{};
};

// The bytes of a new empty phone book (160112 bytes).
std::vector<uint8_t> EmptyPhoneBookImage();

// Header, favourite names and all four index regions of a "0200" file, as one image.
std::vector<uint8_t> IndexRegionsImage(const TelIndex& index);

}  // namespace kvt::phone
