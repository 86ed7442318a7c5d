// Reading inputs and writing outputs whole.
#include "tool_files.h"

#include <fcntl.h>
#include <poll.h>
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

constexpr size_t kHeadBytes = 256;

// Reads to the end, to the limit or to a start the format cannot have; false with errno set for a
// read that failed, *tooLarge set for bytes past the limit.
bool ReadAll(int fd, const InputLimit& limit, std::string* bytes, bool* tooLarge) {
  char chunk[65536];
  bool headSeen = limit.mayStart == nullptr;
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (bytes->size() + static_cast<uint64_t>(n) > limit.bytes) {
      *tooLarge = true;
      return true;
    }
    bytes->append(chunk, static_cast<size_t>(n));
    if (!headSeen && bytes->size() >= kHeadBytes) {
      headSeen = true;
      if (!limit.mayStart(*bytes)) return true;
    }
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) EndRunOnBrokenPipe();
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Whether fd is a pipe whose reading end is closed (a write found it so before; errno is long gone).
bool ReaderGone(int fd) {
  struct stat info {};
  pollfd end{fd, POLLOUT, 0};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && poll(&end, 1, 0) == 1 && (end.revents & POLLERR) != 0;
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

bool ReadInput(const std::string& path, const InputLimit& limit, std::string* bytes, std::string* error) {
  bytes->clear();
  const int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = Problem(path, false, "cannot be read", errno);
    return false;
  }
  struct stat info {};
  const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  bool tooLarge = false;
  const bool read = !folder && ReadAll(fd, limit, bytes, &tooLarge);
  const int readError = errno;
  if (fd != STDIN_FILENO) close(fd);
  if (folder) *error = path + ": is a folder, not a file";
  else if (!read) *error = Problem(path, false, "cannot be read", readError);
  else if (tooLarge) {
    *error = FileLabel(path) + ": is larger than " + limit.format + " can be (" + std::to_string(limit.bytes) + " bytes)";
  }
  if (tooLarge) bytes->clear();
  return read && !tooLarge;
}

std::string UnreadableReason(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  struct stat info {};
  const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  close(fd);
  return folder ? "is a folder, not a file" : "";
}

namespace {

// The file a path leads to: absolute, through every link of its folders and of its own name, to the
// end of a link that leads nowhere yet.
std::filesystem::path Resolved(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path at = fs::absolute(path, error);
  constexpr int kLinkHops = 40;  // as the system follows them
  for (int hop = 0; hop < kLinkHops; ++hop) {
    const fs::path name = at.filename();
    if (name.empty() || name == "." || name == "..") return fs::weakly_canonical(at, error);
    const fs::path folder = fs::weakly_canonical(at.parent_path(), error);
    at = folder / name;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path target = fs::read_symlink(at, error);
    if (error) return at;
    at = target.is_absolute() ? target : folder / target;
  }
  return at;
}

bool OneFile(const std::string& a, const std::string& b) {
  if (Resolved(a) == Resolved(b)) return true;
  struct stat fileA {}, fileB {};
  return stat(a.c_str(), &fileA) == 0 && stat(b.c_str(), &fileB) == 0 && fileA.st_dev == fileB.st_dev &&
         fileA.st_ino == fileB.st_ino;
}

// The input an output would replace, or null.
const InputFile* InputUnder(const std::string& output, const std::vector<InputFile>& inputs) {
  if (output.empty() || output == "-") return nullptr;
  for (const InputFile& input : inputs) {
    if (!input.path.empty() && input.path != "-" && OneFile(output, input.path)) return &input;
  }
  return nullptr;
}

std::string OverInput(const std::string& output, const InputFile& input) {
  return output + ": is " + input.role + " (" + input.path + "); an output never replaces an input";
}

}  // namespace

bool SameOutput(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return a == b;
  return OneFile(a, b);
}

std::string OutputOverInput(const std::vector<std::string>& outputs, const std::vector<InputFile>& inputs) {
  for (const std::string& output : outputs) {
    if (const InputFile* input = InputUnder(output, inputs)) return OverInput(output, *input);
  }
  return "";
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
  if (const InputFile* input = InputUnder(path, inputs_)) {
    *error = OverInput(path, *input);
    return false;
  }
  const std::string target = path == "-" ? path : Resolved(path).string();
  struct stat info {};
  const bool exists = path != "-" && stat(target.c_str(), &info) == 0;
  if (path == "-" || (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
    // Standard output, or a device or pipe named as the output: written at commit, in place.
    staged_.push_back({path, target, "", std::string(bytes), {}});
    return true;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    *error = path + ": is a folder, not a file";
    return false;
  }
  const size_t slash = target.rfind('/');
  std::string temporary = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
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
  // The file replaced keeps its mode; a new one gets the mode the umask leaves.
  const mode_t mode = exists ? info.st_mode & 07777 : NewFileMode();
  bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0;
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
  staged_.push_back({path, target, temporary, "", std::move(removal)});
  return true;
}

bool OutputFiles::Place(Staged& s, std::string* error) {
  if (!s.temporary.empty()) {
    CleanupPause pause;  // the file is either still the temporary one or already the output
    if (rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      *error = Problem(s.path, true, "cannot be written", errno);
      return false;
    }
    s.temporary.clear();
    s.removal.Release();
    return true;
  }
  bool ok = false;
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
  return ok;
}

bool OutputFiles::Commit(std::string* error) {
  // What is written in place can fail for the reader's sake (a closed pipe): it goes first, while
  // no file has taken its name yet.
  for (const bool inPlace : {true, false}) {
    for (Staged& s : staged_) {
      if (s.temporary.empty() == inPlace && !Place(s, error)) return false;
    }
  }
  return true;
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
  if (errno == EPIPE || ReaderGone(STDOUT_FILENO)) EndRunOnBrokenPipe();
  *error = Problem("-", true, "cannot be written", errno);
  // Told once: a later flush answers only for what is printed after this one.
  std::clearerr(stdout);
  std::cout.clear();
  return false;
}

}  // namespace kvt::cli
