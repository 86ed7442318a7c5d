// Internal: the open-file object behind a file handle, the share-mode table of the process and the
// host-side helpers shared by the file services.
#pragma once

#include "platform/win/kernel_object.h"
#include "platform/win/types.h"

#include <fcntl.h>
#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>

namespace kvt::win {

// Access kinds, on the same bits as the share modes they are checked against.
constexpr DWORD kAccessRead = 0x1;
constexpr DWORD kAccessWrite = 0x2;
constexpr DWORD kAccessDelete = 0x4;

// GENERIC_* and specific rights reduced to read, write and delete.
DWORD NormaliseAccess(DWORD access);

struct FileId {
  dev_t dev;
  ino_t ino;
  auto operator<=>(const FileId&) const = default;
};

class FileObject : public KernelObject {
 public:
  ~FileObject() override;  // leaves the share table, deletes a delete-on-close file when last
  int fd = -1;
  std::string hostPath;
  std::u16string name;  // last part of the Windows path (write faults match on it)
  DWORD access = 0;     // kAccess* bits
  DWORD share = 0;
  bool deleteOnClose = false;
  bool directory = false;
  FileId id{};
};

// Guards the share table; held across each check and the open it allows.
std::mutex& FileLock();
// True when an open of `id` with `access` and `share` collides with an open handle. Under FileLock.
bool ShareConflict(const FileId& id, DWORD access, DWORD share);
void RegisterOpen(FileObject* file);  // under FileLock
// Every process of the sandbox sees the delete sharing of the others' handles: a handle with data
// access that does not share delete holds a shared lock on its file while it is open, and a delete or
// rename finds the file held when it cannot take that lock exclusively.
void HoldAgainstDelete(const FileObject& file);
bool HeldByAnotherProcess(const std::string& hostPath);

// A folder to open names in, with or without following links (FILE_FLAG_OPEN_REPARSE_POINT).
class ParentDir {
 public:
  // Opens the folder of `hostPath`; error() tells why it failed (0 on success).
  ParentDir(const std::string& hostPath, bool followLinks);
  ~ParentDir();
  ParentDir(const ParentDir&) = delete;
  ParentDir& operator=(const ParentDir&) = delete;
  int fd() const { return fd_; }
  const std::string& leaf() const { return leaf_; }
  int statFlags() const { return follow_ ? 0 : AT_SYMLINK_NOFOLLOW; }
  bool follow() const { return follow_; }
  DWORD error() const { return error_; }

 private:
  int fd_ = AT_FDCWD;
  bool owned_ = false;
  bool follow_;
  std::string leaf_;
  DWORD error_ = 0;
};

// The Windows error for a failed host call on a path: "not found" tells file from path.
DWORD ErrorFromErrno(int err, const std::string& hostPath);

// FILETIME of a host time.
FILETIME FileTimeOf(const struct timespec& time);

// The attributes Windows would report for a host entry.
DWORD AttributesOf(mode_t mode, const std::string& name);

// Opens a file as CreateFileW does; also used by CopyFileW.
HANDLE OpenFile(std::u16string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                bool ownerOnly = false);

// The bytes of a write of `count` at `position` to file `name` that may land before an injected
// fault; nullopt when no fault fires. `shortWrite` tells the kind of the fault.
std::optional<DWORD> WriteFaultLimit(const std::u16string& name, uint64_t position, DWORD count, bool& shortWrite);

// Windows wildcard match (* and ?), without case.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

// UTF-16 form of an ANSI path argument (the active code page).
std::u16string WidePath(LPCSTR text);

}  // namespace kvt::win
