// Whole-file reads, atomic replacement and locks of host files, for the stores the platform keeps in
// the sandbox root (the registry, profile files), which every process of the sandbox shares.
#pragma once

#include <cstdint>
#include <string>

namespace kvt::hostfile {

// The whole content of a file; false when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes);

// Writes a temporary file beside the target and renames it over the target, so that a reader sees
// the old content or the new, never a part, and a process that maps the old file keeps it whole.
// false (the target unchanged, errno saying why) when that fails.
bool ReplaceAtomically(const std::string& path, const std::string& bytes);

// Whether two files hold the same bytes; false when either cannot be read.
bool SameContent(const std::string& a, const std::string& b);

// Copies the file source over path as ReplaceAtomically writes it; false (path unchanged, errno saying
// why) when that fails.
bool CopyAtomically(const std::string& source, const std::string& path);

// What tells one version of a file from another: a replaced file is a new file. All zero for a file
// that does not exist.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// Holds an exclusive lock on a lock file (made when missing) from construction to destruction;
// waits while another process or thread holds it. Without a lock file (its folder is gone) it holds
// nothing.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& lockPath);
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  int fd_;
};

// A count kept in the first eight bytes of a file and shared by every process that maps it, so
// that a process learns of another's change by reading memory rather than asking the file system.
class SharedCount {
 public:
  SharedCount() = default;
  ~SharedCount();
  SharedCount(const SharedCount&) = delete;
  SharedCount& operator=(const SharedCount&) = delete;

  // Maps the count of a file (made when missing, lengthened to eight bytes when shorter; its folder
  // is not made); false when it cannot be mapped.
  bool Map(const std::string& path);
  void Unmap();
  bool Mapped() const { return word_ != nullptr; }
  // Only while mapped.
  uint64_t Load() const;
  uint64_t Increment();

 private:
  uint64_t* word_ = nullptr;
};

}  // namespace kvt::hostfile
