// The file services the phone book needs, behind one interface so that tests can inject failures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "phonebook/telfile/tel_reader.h"

namespace kvt::phone {

class File : public ByteSource {
 public:
  // Exactly n bytes at offset.
  virtual bool WriteAt(uint64_t offset, const void* src, size_t n) = 0;
  // Exactly n bytes at the end; at receives the offset written at.
  virtual bool Append(const void* src, size_t n, uint64_t& at) = 0;
  // Flushes the file's data to its storage.
  virtual bool Sync() = 0;
};

enum class OpenFailure { kNone, kSharingViolation, kOther };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // An existing file, for reading or for reading and writing.
  virtual std::unique_ptr<File> Open(const std::string& path, bool forUpdate, OpenFailure& why) = 0;
  // A new file named prefix plus a unique suffix in folder, made exclusively and readable by its
  // owner only; path receives its name.
  virtual std::unique_ptr<File> CreateUnique(const std::string& folder, const std::string& prefix,
                                             std::string& path) = 0;
  // The folder for private temporary files.
  virtual std::string TempFolder() = 0;
  // Moves from over to in one step, replacing to.
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Gives path the access rights of model when model exists.
  virtual void AdoptAccessRights(const std::string& model, const std::string& path) = 0;
};

// The process's real files.
FileSystem& HostFileSystem();

// The folder part of a path, with its separator ("." for a bare name).
std::string FolderOf(const std::string& path);
// A name inside a folder, with one separator between them.
std::string JoinPath(const std::string& folder, const std::string& name, char separator);

}  // namespace kvt::phone
