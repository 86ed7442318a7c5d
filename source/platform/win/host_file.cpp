#include "platform/win/host_file.h"

#include "platform/win/file_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kvt::hostfile {

namespace {

// Appends what is left of an open file to bytes (room made once for a regular file).
bool ReadRest(int fd, std::string& bytes) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(bytes.size() + static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(chunk, static_cast<size_t>(got));
  }
}

// A temporary name beside path: one per process and write, so that threads replacing the same file
// never share one.
std::string TemporaryBeside(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  return path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(serial++);
}

bool RenameOver(const std::string& temp, const std::string& path) {
  if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
  const int reason = errno;
  std::remove(temp.c_str());
  errno = reason;
  return false;
}

// Opens a lock file, making it if new: made before a signal's clean-up, or never; its lock is waited
// for outside the making.
int OpenLockFile(const std::string& lockPath) {
  const kvt::win::FileMaking making;
  return ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

bool ReadAll(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string all;
  const bool read = ReadRest(fd, all);
  ::close(fd);
  if (read) bytes = std::move(all);
  return read;
}

bool ReplaceAtomically(const std::string& path, const std::string& bytes) {
  kvt::win::FileMaking making;  // the temporary file is renamed or removed before a stop
  const std::string temp = TemporaryBeside(path);
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    const int reason = errno;
    kvt::win::NoteWriteFailure(path, reason);
    errno = reason;
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int reason = errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (!written) {
    kvt::win::NoteWriteFailure(path, reason);
    std::remove(temp.c_str());
    errno = reason;
    return false;
  }
  return RenameOver(temp, path);
}

bool SameContent(const std::string& a, const std::string& b) {
  std::error_code error;
  const auto size = std::filesystem::file_size(a, error);
  if (error || std::filesystem::file_size(b, error) != size || error) return false;
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  if (!first || !second) return false;
  std::vector<char> left(65536), right(65536);
  while (first && second) {
    first.read(left.data(), static_cast<std::streamsize>(left.size()));
    second.read(right.data(), static_cast<std::streamsize>(right.size()));
    if (first.gcount() != second.gcount() ||
        std::memcmp(left.data(), right.data(), static_cast<size_t>(first.gcount())) != 0) {
      return false;
    }
  }
  return first.eof() && second.eof();
}

bool CopyAtomically(const std::string& source, const std::string& path) {
  kvt::win::FileMaking making;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0) {
    const int reason = errno;
    ::close(in);
    errno = reason;
    return false;
  }
  const std::string temp = TemporaryBeside(path);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    const int reason = errno;
    ::close(in);
    kvt::win::NoteWriteFailure(path, reason);
    errno = reason;
    return false;
  }
  // The kernel copies (no pass of the bytes through this process) where it can; the first error is
  // the reason told, as the copy's own (a full disk is ENOSPC, not a short copy).
  int reason = 0;
  for (bool kernel = true;;) {
    ssize_t copied = kernel ? copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0) : -1;
    if (copied < 0 && kernel && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
      kernel = false;
      continue;
    }
    if (!kernel) {
      char chunk[65536];
      copied = ::read(in, chunk, sizeof chunk);
      for (ssize_t done = 0; copied > 0 && done < copied;) {
        const ssize_t n = ::write(out, chunk + done, static_cast<size_t>(copied - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          copied = -1;
          break;
        }
        done += n;
      }
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) reason = errno;
    if (copied <= 0) break;
  }
  ::close(in);
  if (::close(out) != 0 && reason == 0) reason = errno;
  if (reason != 0) {
    std::remove(temp.c_str());
    kvt::win::NoteWriteFailure(path, reason);
    errno = reason;
    return false;
  }
  return RenameOver(temp, path);
}

FileStamp StampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

ExclusiveLock::ExclusiveLock(const std::string& lockPath) : fd_(OpenLockFile(lockPath)) {
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

ExclusiveLock::~ExclusiveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

SharedCount::~SharedCount() { Unmap(); }

bool SharedCount::Map(const std::string& path) {
  Unmap();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The count's block is given to the file before it is mapped: a page the file system could not
  // give when it is first written (a full disk) would end the process with SIGBUS.
  const bool sized = posix_fallocate(fd, 0, sizeof(uint64_t)) == 0;
  void* mapped = sized ? mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (mapped == MAP_FAILED) return false;
  word_ = static_cast<uint64_t*>(mapped);
  return true;
}

void SharedCount::Unmap() {
  if (word_ != nullptr) munmap(word_, sizeof(uint64_t));
  word_ = nullptr;
}

uint64_t SharedCount::Load() const { return std::atomic_ref<uint64_t>(*word_).load(); }

uint64_t SharedCount::Increment() { return std::atomic_ref<uint64_t>(*word_).fetch_add(1) + 1; }

}  // namespace kvt::hostfile
