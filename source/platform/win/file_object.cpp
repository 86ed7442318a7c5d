/*
 * Keeps the process-wide record of open files by device and inode, and decides from it whether a
 * new open may share a file and when a delete-on-close file is removed. An open checks
 * ShareConflict and then calls RegisterOpen under one hold of FileLock; the FileObject destructor
 * takes the entry out again. Between processes, flock on the file itself carries the delete
 * sharing. The remaining helpers resolve parent folders and turn host errors, times, modes and
 * names into their Windows forms.
 */
#include "platform/win/file_object.h"

#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/file_record.h"
#include "platform/win/path_map.h"
#include "platform/win/sandbox.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <vector>

namespace kvt::win {
namespace {

// Keyed by file identity, not path, so two hard links to one file share an entry. A pending delete
// waits there until the last handle closes.
struct ShareTable {
  std::map<FileId, std::vector<FileObject*>> opens;
  std::set<FileId> deletePending;
};

ShareTable& Shares() {
  static ShareTable* table = new ShareTable;
  return *table;
}

bool ParentExists(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return false;
  struct stat st;
  return stat(hostPath.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// GENERIC_READ | GENERIC_WRITE gives 0x3; execute counts as read, and a request with none of these
// rights gives 0.
DWORD NormaliseAccess(DWORD access) {
  DWORD out = 0;
  if (access & (GENERIC_READ | GENERIC_ALL | GENERIC_EXECUTE | FILE_READ_DATA)) out |= kAccessRead;
  if (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) out |= kAccessWrite;
  if (access & (DELETE | GENERIC_ALL)) out |= kAccessDelete;
  return out;
}

FileObject::~FileObject() {
  std::lock_guard<std::mutex> guard(FileLock());
  ShareTable& table = Shares();
  auto it = table.opens.find(id);
  if (it != table.opens.end()) {
    std::erase(it->second, this);
    if (deleteOnClose) table.deletePending.insert(id);
    if (it->second.empty()) {
      table.opens.erase(it);
      // Only the file this handle opened: another may have taken its name since.
      struct stat st;
      if (table.deletePending.erase(id) != 0 && lstat(hostPath.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == id) {
        if (unlink(hostPath.c_str()) == 0) NoteFileGone(hostPath);
      }
    }
  }
  // Closed after the identity check above: while the descriptor is open, the inode number cannot
  // pass to a new file and make the comparison match wrongly.
  if (fd >= 0) close(fd);
}

// Not recursive, and the FileObject destructor takes it: dropping the last reference to a
// FileObject while holding it would deadlock.
std::mutex& FileLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

bool ShareConflict(const FileId& id, DWORD access, DWORD share) {
  // Handles without data access (attribute queries) take no part in sharing, as on Windows.
  if (access == 0) return false;
  auto it = Shares().opens.find(id);
  if (it == Shares().opens.end()) return false;
  for (const FileObject* open : it->second) {
    // Both directions must agree. An open handle with access 3 and share 1 blocks a new open with
    // access 1 and share 1, because 3 & ~1 leaves the write bit.
    if (open->access != 0 && ((access & ~open->share) != 0 || (open->access & ~share) != 0)) return true;
  }
  return false;
}

// The table keeps a bare pointer that the destructor looks up by id, so id must be set before this
// call and stay unchanged.
void RegisterOpen(FileObject* file) { Shares().opens[file->id].push_back(file); }

void HoldAgainstDelete(const FileObject& file) {
  if (file.access == 0 || file.directory || (file.share & FILE_SHARE_DELETE) != 0) return;
  // May wait briefly while a probe in HeldByAnotherProcess has the exclusive lock; a signal only
  // restarts the wait.
  while (flock(file.fd, LOCK_SH) != 0 && errno == EINTR) {
  }
}

bool HeldByAnotherProcess(const std::string& hostPath) {
  // O_NONBLOCK keeps the open from hanging on a FIFO. The new descriptor has a lock of its own, so
  // a shared lock held by this same process also counts as held.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // lets the probe's own lock go
  return held;
}

ParentDir::ParentDir(const std::string& hostPath, bool followLinks) : follow_(followLinks) {
  if (followLinks) {
    // The whole path is the leaf and fd_ stays AT_FDCWD, so openat-style calls with fd() and
    // leaf() work in both modes.
    leaf_ = hostPath;
    if (!ParentExists(hostPath)) error_ = ERROR_PATH_NOT_FOUND;
    return;
  }
  // Walk down from the sandbox root one folder at a time, refusing every link on the way.
  const std::string& root = kvt::sandbox::Root();
  // The added slash keeps a sibling such as "/box2/x" from passing for a root of "/box".
  if (hostPath.rfind(root + "/", 0) != 0) {
    error_ = ERROR_ACCESS_DENIED;
    return;
  }
  fd_ = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  owned_ = fd_ >= 0;
  if (fd_ < 0) {
    error_ = ERROR_PATH_NOT_FOUND;
    return;
  }
  std::string rest = hostPath.substr(root.size() + 1);
  size_t start = 0;
  // For "a/b/c.txt" this opens a, then b inside it, and leaves "c.txt" as the leaf, unopened and
  // unchecked.
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/', start)) {
    std::string part = rest.substr(start, slash - start);
    start = slash + 1;
    int next = openat(fd_, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      struct stat st;
      // The failed open does not reliably tell a link from a plain file, so the entry itself is
      // examined.
      bool isLink = fstatat(fd_, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      error_ = isLink ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
      return;
    }
    close(fd_);
    fd_ = next;
  }
  leaf_ = rest.substr(start);
}

ParentDir::~ParentDir() {
  if (owned_ && fd_ >= 0) close(fd_);
}

DWORD ErrorFromErrno(int err, const std::string& hostPath) {
  switch (err) {
    // ENOENT covers a missing file and a missing folder alike, so the parent is checked to tell
    // them apart.
    case ENOENT: return ParentExists(hostPath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_ACCESS_DENIED;
  }
}

FILETIME FileTimeOf(const struct timespec& time) {
  // Counts 100 ns steps from 1601 instead of seconds from 1970. Host times before 1970 also work,
  // as the unsigned sum wraps back into range.
  uint64_t value = (static_cast<uint64_t>(time.tv_sec) + 11644473600ULL) * 10000000ULL +
                   static_cast<uint64_t>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

DWORD AttributesOf(mode_t mode, const std::string& /*name*/) {
  DWORD attributes = S_ISDIR(mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*") pattern = u"*";
  std::u16string p = FoldCase(pattern);
  std::u16string n = FoldCase(name);
  size_t pi = 0, ni = 0, starP = std::u16string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == u'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == u'*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::u16string::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. For
      // "*.txt" and "a.b.txt", the first dot fails at "b", and the retry succeeds from the second
      // dot.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

std::u16string WidePath(LPCSTR text) { return text == nullptr ? std::u16string() : kvt::codepage::ToWide(text); }

}  // namespace kvt::win
