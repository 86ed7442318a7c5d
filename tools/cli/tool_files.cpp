// Reading inputs and writing outputs whole.
#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace kvt::cli {

namespace {

// Where the data written to "-" goes: standard output, or the descriptor it was kept on.
int g_dataOutput = STDOUT_FILENO;

std::string Problem(const std::string& path, bool output, const char* what, int error) {
  return FileLabel(path, output) + ": " + what + " (" + std::strerror(error) + ")";
}

bool ReadAll(int fd, std::string* bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes->append(chunk, static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The mode a new file of this process gets: read and write for all, less the umask (read where
// the system shows it, so that no other thread sees the umask changed).
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  mode_t mask = 022;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 0666 & ~mask;
}

}  // namespace

std::string FileLabel(const std::string& path, bool output) {
  if (path != "-") return path;
  return output ? "standard output" : "standard input";
}

bool ReadInput(const std::string& path, std::string* bytes, std::string* error) {
  bytes->clear();
  if (path == "-") {
    if (ReadAll(STDIN_FILENO, bytes)) return true;
    *error = Problem(path, false, "cannot be read", errno);
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = Problem(path, false, "cannot be read", errno);
    return false;
  }
  struct stat info {};
  const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  const bool read = !folder && ReadAll(fd, bytes);
  const int readError = errno;
  close(fd);
  if (folder) *error = path + ": is a folder, not a file";
  else if (!read) *error = Problem(path, false, "cannot be read", readError);
  return read;
}

std::string UnreadableReason(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  struct stat info {};
  const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  close(fd);
  return folder ? "is a folder, not a file" : "";
}

bool SameOutput(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return a == b;
  // Made absolute first: a relative path of which nothing exists yet is left as it is.
  std::error_code errorA, errorB;
  const std::filesystem::path first = std::filesystem::weakly_canonical(std::filesystem::absolute(a), errorA);
  const std::filesystem::path second = std::filesystem::weakly_canonical(std::filesystem::absolute(b), errorB);
  if (!errorA && !errorB && first == second) return true;
  struct stat fileA {}, fileB {};
  return stat(a.c_str(), &fileA) == 0 && stat(b.c_str(), &fileB) == 0 && fileA.st_dev == fileB.st_dev &&
         fileA.st_ino == fileB.st_ino;
}

OutputFiles::~OutputFiles() {
  for (const Staged& s : staged_) {
    if (!s.temporary.empty()) unlink(s.temporary.c_str());
  }
}

bool OutputFiles::Stage(const std::string& path, std::string_view bytes, std::string* error) {
  for (const Staged& s : staged_) {
    if (SameOutput(s.path, path)) {
      *error = FileLabel(path, true) + ": is named for two outputs (" + FileLabel(s.path, true) + " is one)";
      return false;
    }
  }
  struct stat info {};
  if (path == "-" || (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
    // Standard output, or a device or pipe named as the output: written at commit, in place.
    staged_.push_back({path, "", std::string(bytes), {}});
    return true;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = path + ": is a folder, not a file";
    return false;
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";
  int fd = -1;
  Cleanup removal;
  {
    CleanupPause pause;
    fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) removal = Cleanup::RemovePath(temporary);
  }
  if (fd < 0) {
    *error = Problem(path, true, "cannot be written", errno);
    return false;
  }
  bool written = WriteAll(fd, bytes) && fchmod(fd, NewFileMode()) == 0;
  int writeError = errno;
  if (close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    *error = Problem(path, true, "cannot be written", writeError);
    return false;
  }
  staged_.push_back({path, temporary, "", std::move(removal)});
  return true;
}

bool OutputFiles::Commit(std::string* error) {
  bool ok = true;
  for (Staged& s : staged_) {
    if (!ok) continue;
    if (!s.temporary.empty()) {
      CleanupPause pause;  // the file is either still the temporary one or already the output
      if (rename(s.temporary.c_str(), s.path.c_str()) == 0) {
        s.temporary.clear();
        s.removal.Release();
      } else {
        *error = Problem(s.path, true, "cannot be written", errno);
        ok = false;
      }
      continue;
    }
    if (s.path == "-") {
      std::fflush(stdout);  // what the tool printed before stays before it
      ok = WriteAll(g_dataOutput, s.bytes);
    } else {
      const int fd = open(s.path.c_str(), O_WRONLY | O_CLOEXEC);
      ok = fd >= 0 && WriteAll(fd, s.bytes);
      const int writeError = errno;
      if (fd >= 0) close(fd);
      errno = writeError;
    }
    if (!ok) *error = Problem(s.path, true, "cannot be written", errno);
  }
  return ok;
}

bool WriteOutput(const std::string& path, std::string_view bytes, std::string* error) {
  OutputFiles output;
  return output.Stage(path, bytes, error) && output.Commit(error);
}

bool KeepStandardOutputForData(std::string* error) {
  std::cout.flush();
  std::fflush(stdout);
  const int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (kept < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    *error = Problem("-", true, "cannot be kept for the data", errno);
    if (kept >= 0) close(kept);
    return false;
  }
  g_dataOutput = kept;
  return true;
}

bool FlushStandardOutput(std::string* error) {
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return true;
  *error = Problem("-", true, "cannot be written", errno);
  return false;
}

}  // namespace kvt::cli
