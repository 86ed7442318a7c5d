#include "platform/win/file.h"
#include "platform/win/security_descriptor.h"

#include "platform/win/facts.h"
#include "platform/win/file_object.h"
#include "platform/win/system.h"
#include "platform/win/file_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kvt::win {
namespace {

struct InjectedWriteFault {
  std::u16string pattern;
  uint64_t atByte;
  bool shortWrite;
  int times;
};

std::mutex g_faultLock;
// Never destroyed: modules may call in while the process exits.
std::vector<InjectedWriteFault>& Faults() {
  static auto* value = new std::vector<InjectedWriteFault>;
  return *value;
}

std::shared_ptr<FileObject> FileOf(HANDLE handle) {
  auto file = FindHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

bool FileFail(DWORD error) {
  SetLastError(error);
  return false;
}

HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

std::u16string LastPart(const std::u16string& path) {
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<DWORD> WriteFaultLimit(const std::u16string& name, int fd, DWORD count, bool& shortWrite) {
  std::lock_guard<std::mutex> guard(g_faultLock);
  if (Faults().empty()) return std::nullopt;
  const auto position = static_cast<uint64_t>(lseek(fd, 0, SEEK_CUR));
  for (auto it = Faults().begin(); it != Faults().end(); ++it) {
    if (it->atByte < position || it->atByte >= position + count || !WildcardMatch(it->pattern, name)) continue;
    DWORD limit = static_cast<DWORD>(it->atByte - position);
    shortWrite = it->shortWrite;
    if (it->times > 0 && --it->times == 0) Faults().erase(it);
    return limit;
  }
  return std::nullopt;
}

HANDLE OpenFile(std::u16string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags, bool ownerOnly) {
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return FailOpen(ERROR_INVALID_PARAMETER);
  std::optional<std::u16string> full = FullWindowsPath(name);
  if (!full) return INVALID_HANDLE_VALUE;
  if (full->back() == u'\\' && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) return FailOpen(ERROR_PATH_NOT_FOUND);
  std::string host = kvt::HostPath(*full);
  ParentDir dir(host, (flags & FILE_FLAG_OPEN_REPARSE_POINT) == 0);
  if (dir.error() != 0) return FailOpen(dir.error());
  DWORD want = NormaliseAccess(access) | ((flags & FILE_FLAG_DELETE_ON_CLOSE) ? kAccessDelete : 0);
  const bool always = disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS;
  // Why an existing file may not be opened as asked (0: it may).
  const auto refusal = [&](const struct stat& st) -> DWORD {
    if (S_ISLNK(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
    if (S_ISDIR(st.st_mode) && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) return ERROR_ACCESS_DENIED;
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if ((st.st_mode & S_IWUSR) == 0 && ((want & (kAccessWrite | kAccessDelete)) != 0 || truncates)) return ERROR_ACCESS_DENIED;
    if (ShareConflict(FileId{st.st_dev, st.st_ino}, want, share & 0x7)) return ERROR_SHARING_VIOLATION;
    return 0;
  };

  FileMaking making;
  std::lock_guard<std::mutex> guard(FileLock());
  struct stat st;
  bool exists = false;
  int fd = -1;
  // OPEN_ALWAYS and CREATE_ALWAYS open in one step on Windows. Here the look at the name and the open
  // are two, and another process may make or delete the file between them; looking again does not
  // help, as the next look can be overtaken the same way time after time (an exclusive create waits
  // for the folder behind the other process's create). So once the first open has lost such a race,
  // the second opens with O_CREAT alone, which cannot lose: it opens the file there now or makes it
  // anew, and the checks are made on what it opened. That file counts as found, not made: another
  // process had made the name.
  for (bool lostRace = false;; lostRace = true) {
    exists = fstatat(dir.fd(), dir.leaf().c_str(), &st, dir.statFlags()) == 0;
    if (!exists && errno != ENOENT) return FailOpen(ErrorFromErrno(errno, host));
    bool truncate = exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    if (exists) {
      if (DWORD error = refusal(st)) return FailOpen(error);
    } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
      return FailOpen(ErrorFromErrno(ENOENT, host));
    }
    if (disposition == TRUNCATE_EXISTING && !(want & kAccessWrite)) return FailOpen(ERROR_INVALID_PARAMETER);

    // Access is enforced here, not by the host: open for both whenever the host allows it. A file of
    // another host user that this one may only read (a sandbox another user set up) opens for reading;
    // writing it is refused as Windows refuses a file the user has no right to change.
    // (A file gone meanwhile is found so by the open.)
    const bool hostWritable = !exists || S_ISDIR(st.st_mode) ||
                              faccessat(dir.fd(), dir.leaf().c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
    if (!hostWritable && ((want & kAccessWrite) != 0 || truncate)) return FailOpen(ERROR_ACCESS_DENIED);
    bool hostReadOnly = exists && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || !hostWritable);
    int openFlags = O_CLOEXEC | (dir.follow() ? 0 : O_NOFOLLOW) | (hostReadOnly ? O_RDONLY : O_RDWR);
    const bool folder = exists && S_ISDIR(st.st_mode);
    if (folder) openFlags |= O_DIRECTORY;
    if (lostRace && !folder) {
      openFlags |= O_CREAT;  // truncated below, once the checks have passed
    } else {
      if (!exists) openFlags |= O_CREAT | O_EXCL;
      // An empty file is already what truncation makes; truncating it anyway costs a host file system
      // such as ext4 a flush of the file's data when it is closed.
      if (truncate && st.st_size != 0) openFlags |= O_TRUNC;
    }
    // A new file made for its owner alone is readable and writable by the host user only.
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : ownerOnly ? 0600 : 0644;
    fd = openat(dir.fd(), dir.leaf().c_str(), openFlags, mode);
    if (fd < 0) {
      const int reason = errno;
      // Another process made the file, or took it away, between the look and the open.
      const bool raced = (reason == EEXIST && !exists) || (reason == ENOENT && exists);
      if (raced && always && !lostRace) continue;
      if (WriteErrorOf(reason) == ERROR_DISK_FULL) NoteWriteFailure(host, reason);  // no room for a new file
      return FailOpen(reason == ELOOP ? ERROR_ACCESS_DENIED : ErrorFromErrno(reason, host));
    }
    if (lostRace && !folder) {
      exists = true;
      fstat(fd, &st);
      DWORD error = refusal(st);
      if (error == 0 && disposition == CREATE_ALWAYS && st.st_size != 0 && ftruncate(fd, 0) != 0) {
        error = WriteErrorOf(errno);
      }
      if (error != 0) {
        close(fd);
        return FailOpen(error);
      }
    }
    break;
  }
  struct stat opened;
  fstat(fd, &opened);
  if (!exists) NoteFileMade(host);

  auto file = std::make_shared<FileObject>();
  file->fd = fd;
  file->hostPath = host;
  file->name = LastPart(*full);
  file->access = want;
  file->share = share & 0x7;
  file->deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  file->directory = S_ISDIR(opened.st_mode);
  file->id = FileId{opened.st_dev, opened.st_ino};
  RegisterOpen(file.get());
  HoldAgainstDelete(*file);
  SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                     : ERROR_SUCCESS);
  return AddHandle(std::move(file));
}

void ResetFileState() {
  {
    std::lock_guard<std::mutex> guard(g_faultLock);
    Faults().clear();
  }
  SetCurrentDirectoryPath(u"C:\\");
}

}  // namespace kvt::win

namespace kvt::test {

void InjectWriteFault(const std::u16string& namePattern, uint64_t atByte, WriteFault kind, int times) {
  std::lock_guard<std::mutex> guard(kvt::win::g_faultLock);
  kvt::win::Faults().push_back({namePattern, atByte, kind == WriteFault::kShort, times});
}

void ClearWriteFaults() {
  std::lock_guard<std::mutex> guard(kvt::win::g_faultLock);
  kvt::win::Faults().clear();
}

}  // namespace kvt::test

using namespace kvt::win;

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flagsAndAttributes, HANDLE) {
  if (name == nullptr) return FailOpen(ERROR_INVALID_PARAMETER);
  const bool ownerOnly = security != nullptr && kvt::win::IsOwnerOnlyDescriptor(security->lpSecurityDescriptor);
  return OpenFile(name, access, shareMode, disposition, flagsAndAttributes, ownerOnly);
}

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  if (name == nullptr) return FailOpen(ERROR_INVALID_PARAMETER);
  return CreateFileW(WidePath(name).c_str(), access, shareMode, security, disposition, flagsAndAttributes,
                     templateFile);
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
  if (read != nullptr) *read = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & kAccessRead) || file->directory) return FileFail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toRead > 0) return FileFail(ERROR_INVALID_PARAMETER);
  DWORD done = 0;
  while (done < toRead) {
    ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, toRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileFail(ERROR_READ_FAULT);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read != nullptr) *read = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
  if (written != nullptr) *written = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & kAccessWrite) || file->directory) return FileFail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toWrite > 0) return FileFail(ERROR_INVALID_PARAMETER);
  bool shortWrite = false;
  std::optional<DWORD> limit = WriteFaultLimit(file->name, file->fd, toWrite, shortWrite);
  DWORD count = limit ? *limit : toWrite;
  DWORD done = 0;
  while (done < count) {
    ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (written != nullptr) *written = done;
      const int reason = errno;
      NoteWriteFailure(file->hostPath, reason);
      return FileFail(WriteErrorOf(reason));
    }
    done += static_cast<DWORD>(n);
  }
  if (written != nullptr) *written = done;
  if (limit && !shortWrite) return FileFail(ERROR_DISK_FULL);
  return TRUE;
}

BOOL WINAPI SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (method > FILE_END) return FileFail(ERROR_INVALID_PARAMETER);
  off_t base = 0;
  if (method == FILE_CURRENT) base = lseek(file->fd, 0, SEEK_CUR);
  if (method == FILE_END) {
    struct stat st;
    fstat(file->fd, &st);
    base = st.st_size;
  }
  int64_t target = static_cast<int64_t>(base) + distance.QuadPart;
  if (target < 0) return FileFail(ERROR_NEGATIVE_SEEK);
  if (lseek(file->fd, static_cast<off_t>(target), SEEK_SET) < 0) return FileFail(ERROR_INVALID_PARAMETER);
  if (newPosition != nullptr) newPosition->QuadPart = target;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
  LARGE_INTEGER move;
  move.QuadPart = distanceHigh != nullptr
                      ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                              static_cast<uint32_t>(distance))
                      : distance;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(handle, move, &position, method)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh != nullptr) *distanceHigh = position.u.HighPart;
  SetLastError(ERROR_SUCCESS);  // callers tell a real 0xFFFFFFFF position by the last error
  return position.u.LowPart;
}

BOOL WINAPI SetEndOfFile(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & kAccessWrite)) return FileFail(ERROR_ACCESS_DENIED);
  off_t position = lseek(file->fd, 0, SEEK_CUR);
  if (ftruncate(file->fd, position) != 0) return FileFail(ErrorFromErrno(errno, file->hostPath));
  return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (size == nullptr) return FileFail(ERROR_INVALID_PARAMETER);
  struct stat st;
  if (fstat(file->fd, &st) != 0) return FileFail(ERROR_INVALID_HANDLE);
  size->QuadPart = st.st_size;
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size.u.HighPart);
  SetLastError(ERROR_SUCCESS);
  return size.u.LowPart;
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & kAccessWrite)) return FileFail(ERROR_ACCESS_DENIED);
  fdatasync(file->fd);
  return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return FileFail(ERROR_INVALID_HANDLE);
  if (creation != nullptr) *creation = FileTimeOf(st.st_mtim);
  if (lastAccess != nullptr) *lastAccess = FileTimeOf(st.st_atim);
  if (lastWrite != nullptr) *lastWrite = FileTimeOf(st.st_mtim);
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & kAccessWrite)) return FileFail(ERROR_ACCESS_DENIED);
  auto toSpec = [](const FILETIME* t) {
    struct timespec spec{0, UTIME_OMIT};
    if (t == nullptr) return spec;
    uint64_t value = (static_cast<uint64_t>(t->dwHighDateTime) << 32) | t->dwLowDateTime;
    int64_t unix100ns = static_cast<int64_t>(value) - 116444736000000000LL;
    spec.tv_sec = static_cast<time_t>(unix100ns / 10000000);
    spec.tv_nsec = static_cast<long>((unix100ns % 10000000) * 100);
    if (spec.tv_nsec < 0) {
      spec.tv_nsec += 1000000000L;
      spec.tv_sec -= 1;
    }
    return spec;
  };
  struct timespec times[2] = {toSpec(lastAccess), toSpec(lastWrite)};
  if (futimens(file->fd, times) != 0) return FileFail(ErrorFromErrno(errno, file->hostPath));
  return TRUE;
}

}  // extern "C"
