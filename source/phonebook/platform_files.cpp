// Phone-book files through the platform's Windows file services: paths are ANSI Windows paths,
// the phone-book file is shared for reading and writing while open, and a file in use elsewhere
// is told apart from one that cannot be opened.
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <random>

#include "phonebook/platform_files.h"
#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/handle.h"
#include "platform/win/system.h"

namespace kvt::phone {

namespace {

// Only a name that is already taken uses up a further try.
constexpr int kUniqueNameTries = 100;

// Owns its handle. Reads and writes first move the handle's single file pointer, so calls on one
// object must not overlap.
class PlatformFile final : public File {
 public:
  explicit PlatformFile(HANDLE handle) : handle_(handle) {}
  ~PlatformFile() override { CloseHandle(handle_); }

  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    if (!Seek(offset, FILE_BEGIN)) return false;
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
      // The Windows calls count in 32 bits, so large requests go in steps of at most 1 GiB. A
      // direct cast of 4 GiB would ask for 0 bytes.
      const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
      DWORD got = 0;
      // Success with 0 bytes means the end of the file, so a request reaching past it fails,
      // though dst may be partly filled.
      if (!ReadFile(handle_, out, want, &got, nullptr) || got == 0) return false;
      out += got;
      n -= got;
    }
    return true;
  }

  uint64_t Size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
  }

  bool WriteAt(uint64_t offset, const void* src, size_t n) override {
    return Seek(offset, FILE_BEGIN) && WriteAll(src, n);
  }

  bool Append(const void* src, size_t n, uint64_t& at) override {
    LARGE_INTEGER zero{};
    LARGE_INTEGER end{};
    // The pointer is left at the end, so WriteAll needs no Seek, and the position reported back is
    // the offset the caller gets.
    if (!SetFilePointerEx(handle_, zero, &end, FILE_END)) return false;
    at = static_cast<uint64_t>(end.QuadPart);
    return WriteAll(src, n);
  }

  bool Sync() override { return FlushFileBuffers(handle_) != FALSE; }

 private:
  bool Seek(uint64_t offset, DWORD method) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handle_, to, nullptr, method) != FALSE;
  }

  // Writes from the current file pointer on; callers position it first. The loop covers writes
  // that take only part of the data.
  bool WriteAll(const void* src, size_t n) {
    const auto* in = static_cast<const uint8_t*>(src);
    while (n > 0) {
      const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, in, want, &put, nullptr) || put == 0) return false;
      in += put;
      n -= put;
    }
    return true;
  }

  HANDLE handle_;
};

// stat and chmod need the host's own path, not the Windows one. Callers treat an empty result as
// having no host path.
std::string HostOf(const std::string& ansiPath) { return HostPath(codepage::ToWide(ansiPath)); }

class PlatformFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> Open(const std::string& path, bool forUpdate, OpenFailure& why) override {
    const DWORD access = GENERIC_READ | (forUpdate ? GENERIC_WRITE : 0);
    // Other contexts may read, write, and replace the file by their compacting close meanwhile.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // OPEN_EXISTING makes a missing file a failure instead of creating an empty one. Failure is
    // INVALID_HANDLE_VALUE, not null.
    HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // The error code must be read before another call can replace it.
      why = GetLastError() == ERROR_SHARING_VIOLATION ? OpenFailure::kSharingViolation : OpenFailure::kOther;
      return nullptr;
    }
    why = OpenFailure::kNone;
    return std::make_unique<PlatformFile>(h);
  }

  std::unique_ptr<File> CreateUnique(const std::string& folder, const std::string& prefix,
                                     std::string& path) override {
    for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
      char suffix[16];
      // Eight hex digits, ".tmp" and the final zero take 13 of the 16 bytes.
      std::snprintf(suffix, sizeof suffix, "%08X.tmp", static_cast<unsigned>(NextNumber()));
      const std::string candidate = JoinPath(folder, prefix + suffix, '\\');
      // CREATE_NEW fails on an existing name, so the file is always one this call made.
      HANDLE h = CreateFileA(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A taken name is worth another number; other errors, such as a missing folder, would only
        // repeat.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
        return nullptr;
      }
      // Working copies hold passwords: readable by their owner only.
      const std::string host = HostOf(candidate);
      if (host.empty() || ::chmod(host.c_str(), 0600) != 0) {
        // The handle was opened without delete sharing, so it has to be closed before the file can
        // be deleted. A file that could not be restricted to its owner is not left behind.
        CloseHandle(h);
        DeleteFileA(candidate.c_str());
        return nullptr;
      }
      // The caller's path changes only when the file was made.
      path = candidate;
      return std::make_unique<PlatformFile>(h);
    }
    return nullptr;
  }

  std::string TempFolder() override {
    WCHAR buffer[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // The call returns the length without the final zero, 0 on failure, or the needed size when
    // the buffer is too small. The last two fall back to the current folder.
    if (n == 0 || n > MAX_PATH) return ".";
    return codepage::ToMultiByte(std::u16string_view(buffer, n));
  }

  bool Replace(const std::string& from, const std::string& to) override {
    // Without the replace flag an existing target would make the move fail. Copying is not allowed
    // for, so both paths must lie on one volume.
    return MoveFileExW(codepage::ToWide(from).c_str(), codepage::ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING) !=
           FALSE;
  }

  bool Remove(const std::string& path) override { return DeleteFileA(path.c_str()) != FALSE; }

  void AdoptAccessRights(const std::string& model, const std::string& path) override {
    struct stat st {};
    const std::string modelHost = HostOf(model);
    const std::string pathHost = HostOf(path);
    // Nothing changes when either path has no host form or the model does not exist, so a new file
    // then stays readable by its owner only.
    if (!modelHost.empty() && !pathHost.empty() && ::stat(modelHost.c_str(), &st) == 0) {
      ::chmod(pathHost.c_str(), st.st_mode & 07777);
    }
  }

 private:
  static uint32_t NextNumber() {
    // The start is random for each process, and the atomic step gives concurrent callers different
    // numbers. The step is odd, so a number returns only after 2^32 calls. From 0 the sequence
    // runs 00000000, 9E3779B9, 3C6EF372.
    static std::atomic<uint32_t> counter{std::random_device{}()};
    return counter.fetch_add(0x9E3779B9u);
  }
};

}  // namespace

FileSystem& PlatformFiles() {
  static PlatformFileSystem files;
  return files;
}

}  // namespace kvt::phone
