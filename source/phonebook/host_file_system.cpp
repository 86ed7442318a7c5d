/*
 * Serves the phone book's file interface from POSIX calls and supplies the helpers that split and
 * join paths. Open and CreateUnique obtain a descriptor and hand it to a HostFile, which owns it
 * from then on. Reads and writes carry their own offset, so the descriptor's file position plays
 * no part. Failures come back as false or null, and Open alone also tells a busy file from other
 * causes.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "phonebook/file_system.h"

namespace kvt::phone {

namespace {

// Closes its descriptor on destruction, so a descriptor belongs to one HostFile and must not be
// closed elsewhere.
class HostFile final : public File {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override { ::close(fd_); }

  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
      const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      // A zero result is the end of the file. Reading 10 bytes at offset 95 of a 100-byte file
      // gets 5, then 0, and returns false with those 5 bytes already in dst.
      if (got <= 0) return false;
      out += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  // A failed fstat gives 0, the same answer as an empty file.
  uint64_t Size() override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }

  // Writing beyond the end extends the file and the gap reads as zeros, which lets RecordSink
  // start at its records offset in a new file. A false result may leave part of the data written.
  bool WriteAt(uint64_t offset, const void* src, size_t n) override {
    const auto* in = static_cast<const uint8_t*>(src);
    while (n > 0) {
      const ssize_t put = ::pwrite(fd_, in, n, static_cast<off_t>(offset));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      in += put;
      offset += static_cast<uint64_t>(put);
      n -= static_cast<size_t>(put);
    }
    return true;
  }

  // The offset is the file size at the time of the call, so a 500-byte file gives 500. It is set
  // even when the write then fails.
  bool Append(const void* src, size_t n, uint64_t& at) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    at = static_cast<uint64_t>(st.st_size);
    return WriteAt(at, src, n);
  }

  bool Sync() override { return ::fsync(fd_) == 0; }

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> Open(const std::string& path, bool forUpdate, OpenFailure& why) override {
    const int fd = ::open(path.c_str(), (forUpdate ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
      why = (errno == ETXTBSY || errno == EBUSY) ? OpenFailure::kSharingViolation : OpenFailure::kOther;
      return nullptr;
    }
    // A directory can be opened for reading, so the type is checked afterwards, on the descriptor
    // itself. No HostFile owns the descriptor yet, hence the explicit close on refusal.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      why = OpenFailure::kOther;
      return nullptr;
    }
    why = OpenFailure::kNone;
    return std::make_unique<HostFile>(fd);
  }

  std::unique_ptr<File> CreateUnique(const std::string& folder, const std::string& prefix,
                                     std::string& path) override {
    std::string pattern = JoinPath(folder, prefix + "XXXXXX", '/');
    // mkostemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // copy; the final name is read back from it.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp makes the file with O_EXCL and mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    path.assign(name.data());
    return std::make_unique<HostFile>(fd);
  }

  std::string TempFolder() override {
    const char* dir = std::getenv("TMPDIR");
    return (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  }

  // rename works within one file system only, so the source has to be created on the same one as
  // the target.
  bool Replace(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0;
  }

  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

  void AdoptAccessRights(const std::string& model, const std::string& path) override {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. Without a
    // model the file keeps the mode it was made with.
    if (::stat(model.c_str(), &st) == 0) ::chmod(path.c_str(), st.st_mode & 07777);
  }
};

}  // namespace

FileSystem& HostFileSystem() {
  static PosixFileSystem instance;
  return instance;
}

std::string FolderOf(const std::string& path) {
  // Both separators count on every host. "a/book" gives "a/" and "book" gives ".".
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name, char separator) {
  // FolderOf leaves the separator on, so its result is joined without a second one, while "." and
  // "book" become "./book".
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + separator + name;
}

}  // namespace kvt::phone
