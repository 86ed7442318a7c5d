// A file the library makes under a unique "tel" name: removed again on every path unless it is
// moved over its target or kept as the working copy.
#pragma once

#include <memory>
#include <string>

#include "phonebook/file_system.h"

namespace kvt::phone {

class TempFile {
 public:
  TempFile(FileSystem& files, const std::string& folder);
  ~TempFile() { Discard(); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Made() const { return file_ != nullptr; }
  File& Handle() { return *file_; }

  // Closes the file and moves it over target, with target's access rights; false leaves target as
  // it was (and the temporary file is removed when this goes away).
  bool ReplaceOver(const std::string& target);
  // Hands the open file and its name over to a new owner; nothing is removed any more.
  std::unique_ptr<File> Keep(std::string& path);

 private:
  void Discard();

  FileSystem& files_;
  std::unique_ptr<File> file_;
  std::string path_;
};

}  // namespace kvt::phone
