/*
 * Creates a uniquely named file and ends its life in one of three ways: moved over a target,
 * handed to a new owner, or removed.
 */
#include "phonebook/temp_file.h"

namespace kvt::phone {

namespace {
constexpr char kTempPrefix[] = "tel";
}  // namespace

TempFile::TempFile(FileSystem& files, const std::string& folder) : files_(files) {
  file_ = files_.CreateUnique(folder, kTempPrefix, path_);
  if (file_ == nullptr) path_.clear();
}

bool TempFile::ReplaceOver(const std::string& target) {
  if (!file_->Sync()) return false;
  file_.reset();
  files_.AdoptAccessRights(target, path_);
  if (!files_.Replace(path_, target)) return false;
  // An empty path tells Discard that there is no file left to remove.
  path_.clear();
  return true;
}

std::unique_ptr<File> TempFile::Keep(std::string& path) {
  path = std::move(path_);
  path_.clear();
  return std::move(file_);
}

void TempFile::Discard() {
  file_.reset();
  if (!path_.empty()) files_.Remove(path_);
  path_.clear();
}

}  // namespace kvt::phone
