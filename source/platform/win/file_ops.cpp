// Operations on files and folders by name: delete, move, copy, folders, attributes, path queries.
#include "platform/win/file.h"

#include "platform/win/file_object.h"
#include "platform/win/file_record.h"
#include "platform/win/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace kvt::win;

namespace {

// Lets a failing BOOL call set its error and return in one statement; calls that answer a DWORD
// set the error themselves.
BOOL FileOpsFail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The host path of a name argument; empty (last error set) when it has none.
std::string FileOpsHostOf(LPCWSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  return kvt::HostPath(name);
}

// True when an open handle keeps `host` from being deleted, renamed or replaced. Under FileLock.
// A handle of this process or another holds the file without sharing delete.
bool HeldWithoutDeleteShare(const struct stat& st, const std::string& hostPath) {
  // The request itself shares everything, so a conflict can come only from what an existing handle
  // withholds. The check for other processes goes by path and is made for regular files only.
  return ShareConflict(FileId{st.st_dev, st.st_ino}, kAccessDelete, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) ||
         (S_ISREG(st.st_mode) && HeldByAnotherProcess(hostPath));
}

// Copies a string with the buffer rules of the path queries.
DWORD CopyPath(const std::u16string& path, LPWSTR buffer, DWORD size) {
  // The two results count differently: the needed size includes the terminator, the copied length
  // does not. For "C:\a" a size of 4 writes nothing and answers 5, while a size of 5 writes the
  // path and answers 4.
  if (buffer == nullptr || size < path.size() + 1) return static_cast<DWORD>(path.size() + 1);
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

}  // namespace

extern "C" {

// Works on the name itself through lstat, so deleting a link leaves its target alone. FileLock is
// held from the first check to the note, so that nothing else working under it sees the file half
// deleted.
BOOL WINAPI DeleteFileW(LPCWSTR name) {
  std::string host = FileOpsHostOf(name);
  if (host.empty()) return FALSE;
  std::lock_guard<std::mutex> guard(FileLock());
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  if (S_ISDIR(st.st_mode)) return FileOpsFail(ERROR_ACCESS_DENIED);
  // A missing owner write bit stands for the read-only attribute. It has to be tested here because
  // unlink asks for write permission on the folder, not on the file.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return FileOpsFail(ERROR_ACCESS_DENIED);
  if (HeldWithoutDeleteShare(st, host)) return FileOpsFail(ERROR_SHARING_VIOLATION);
  if (unlink(host.c_str()) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  NoteFileGone(host);
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR name) {
  if (name == nullptr) return FileOpsFail(ERROR_INVALID_PARAMETER);
  return DeleteFileW(WidePath(name).c_str());
}

// The move is one rename, so it does not cross file systems. Both names are resolved before the
// lock is taken, and of the flags only MOVEFILE_REPLACE_EXISTING has an effect.
BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  std::string from = FileOpsHostOf(existing);
  if (from.empty()) return FALSE;
  std::string to = FileOpsHostOf(target);
  if (to.empty()) return FALSE;
  std::lock_guard<std::mutex> guard(FileLock());
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return FileOpsFail(ErrorFromErrno(errno, from));
  if (HeldWithoutDeleteShare(source, from)) return FileOpsFail(ERROR_SHARING_VIOLATION);
  struct stat dest;
  // When both names lead to the same file, the target is no obstacle and the replacement checks
  // are skipped.
  if (lstat(to.c_str(), &dest) == 0 && !(source.st_dev == dest.st_dev && source.st_ino == dest.st_ino)) {
    // These refusals must come before the rename, which would replace an existing file without
    // asking.
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FileOpsFail(ERROR_ALREADY_EXISTS);
    // Replacing is for files only: a folder on either side is refused, as is a read-only target.
    if (S_ISDIR(dest.st_mode) || S_ISDIR(source.st_mode) || (dest.st_mode & S_IWUSR) == 0) return FileOpsFail(ERROR_ACCESS_DENIED);
    if (HeldWithoutDeleteShare(dest, to)) return FileOpsFail(ERROR_SHARING_VIOLATION);
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) return FileOpsFail(ErrorFromErrno(errno, to));
  NoteFileMoved(from, to);
  return TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR existing, LPCWSTR target) { return MoveFileExW(existing, target, 0); }

BOOL WINAPI CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  if (existing == nullptr || target == nullptr) return FileOpsFail(ERROR_INVALID_PARAMETER);
  HANDLE in = OpenFile(existing, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  // Only the read-only bit is used, after the copy; a failure here does not stop the copying.
  DWORD attributes = GetFileAttributesW(existing);
  HANDLE out = OpenFile(target, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0);
  if (out == INVALID_HANDLE_VALUE) {
    // Kept because closing the source may change the last error.
    DWORD error = GetLastError();
    CloseHandle(in);
    return FileOpsFail(error);
  }
  char buffer[65536];
  DWORD got = 0;
  BOOL ok = TRUE;
  while (ok && ReadFile(in, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    DWORD put = 0;
    // A short write counts as a failure even when WriteFile reports success.
    ok = WriteFile(out, buffer, got, &put, nullptr) && put == got;
  }
  // Read before the handles are closed, so that the caller gets the error of the write.
  DWORD error = GetLastError();
  CloseHandle(in);
  CloseHandle(out);
  if (!ok) return FileOpsFail(error);
  // Set last, once the writing handle is closed. The result is ignored: the content is copied even
  // if the attribute cannot be set.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) SetFileAttributesW(target, attributes);
  return TRUE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  std::string host = FileOpsHostOf(path);
  if (host.empty()) return FALSE;
  // Waits here for good once kvt::test::StopMakingFiles has run, so no folder appears after it.
  const FileMaking making;
  if (mkdir(host.c_str(), 0755) != 0) {
    DWORD error = errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno, host);
    // When mkdir finds something missing it is a parent folder, not the folder to be made, hence
    // the path error.
    return FileOpsFail(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
  }
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  if (path == nullptr) return FileOpsFail(ERROR_INVALID_PARAMETER);
  return CreateDirectoryW(WidePath(path).c_str(), security);
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR path) {
  std::string host = FileOpsHostOf(path);
  if (host.empty()) return FALSE;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  // Because lstat does not follow links, a link to a folder is refused here too.
  if (!S_ISDIR(st.st_mode)) return FileOpsFail(ERROR_DIRECTORY);
  if (rmdir(host.c_str()) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR name) {
  std::string host = FileOpsHostOf(name);
  if (host.empty()) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno, host));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (!S_ISLNK(st.st_mode)) return AttributesOf(st.st_mode, host);
  // As on Windows, a link answers for itself: marked as a reparse point, a folder when it leads to one.
  struct stat target;
  // A link whose target is missing still has attributes: stat fails and only the reparse point
  // flag is answered.
  const DWORD folder = stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  return folder | FILE_ATTRIBUTE_REPARSE_POINT;
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  return GetFileAttributesW(WidePath(name).c_str());
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  if (level != GetFileExInfoStandard || information == nullptr) return FileOpsFail(ERROR_INVALID_PARAMETER);
  std::string host = FileOpsHostOf(name);
  if (host.empty()) return FALSE;
  struct stat st;
  // Follows links, unlike GetFileAttributesW: the data is that of the target, and a link that
  // leads nowhere fails.
  if (stat(host.c_str(), &st) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  data->dwFileAttributes = AttributesOf(st.st_mode, host);
  // struct stat has no creation time, so the last write time is given for both.
  data->ftCreationTime = FileTimeOf(st.st_mtim);
  data->ftLastAccessTime = FileTimeOf(st.st_atim);
  data->ftLastWriteTime = FileTimeOf(st.st_mtim);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  // The size is split into two 32-bit halves: 5368709120 bytes (5 GiB) give a high part of 1 and a
  // low part of 1073741824.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

BOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  std::string host = FileOpsHostOf(name);
  if (host.empty()) return FALSE;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  mode_t mode = st.st_mode & 07777;
  // Read-only takes the write bit from everyone, but clearing it gives it back to the owner alone:
  // 0666 becomes 0444 and then 0644. Other attributes are ignored.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  if (chmod(host.c_str(), mode) != 0) return FileOpsFail(ErrorFromErrno(errno, host));
  return TRUE;
}

DWORD WINAPI GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::optional<std::u16string> full = FullWindowsPath(name);
  if (!full) return 0;
  DWORD result = CopyPath(*full, buffer, size);
  // A result of size or more means that the path did not fit, and filePart is then left as it was.
  if (filePart != nullptr && result < size) {
    // For "C:\dir\a.txt" the last backslash is at 6, so the file part starts at buffer + 7. A path
    // that ends in a backslash has no file part and gives null.
    size_t slash = full->rfind(u'\\');
    *filePart = slash + 1 < full->size() ? buffer + slash + 1 : nullptr;
  }
  return result;
}

DWORD WINAPI GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
  if (longPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The name must exist, but no short form is made: the long path is answered as it was given.
  if (GetFileAttributesW(longPath) == INVALID_FILE_ATTRIBUTES) return 0;
  return CopyPath(longPath, shortPath, size);
}

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) { return CopyPath(CurrentDirectory(), buffer, size); }

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path) {
  if (path == nullptr) return FileOpsFail(ERROR_INVALID_PARAMETER);
  std::optional<std::u16string> full = FullWindowsPath(path);
  if (!full) return FALSE;
  DWORD attributes = GetFileAttributesW(full->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  // A link to a folder passes, since GetFileAttributesW marks it as a directory as well.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileOpsFail(ERROR_DIRECTORY);
  // The current folder is kept without a trailing backslash, except for a root: "C:\dir\" becomes
  // "C:\dir", while "C:\" is three characters long and stays.
  if (full->size() > 3 && full->back() == u'\\') full->pop_back();
  SetCurrentDirectoryPath(*full);
  return TRUE;
}

}  // extern "C"
