#include "spool_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/win/path_map.h"
#include "platform/win/registry_flush.h"
#include "platform/win/test_hooks.h"
#include "signal_end.h"

extern char** environ;

namespace kvt::print {

namespace {

// Writes the file whole; "" or "PATH: cannot be written (reason)".
std::string WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  int reason = errno;
  if (fd >= 0 && close(fd) != 0 && written) {
    written = false;
    reason = errno;
  }
  return written ? "" : path + ": cannot be written (" + std::strerror(reason) + ")";
}

// How the child ended, when it did not exit: "kvtspoolplay was ended by signal 15 (Terminated)".
std::string EndOf(const std::string& program, int status) {
  const int signal = cli::EndingSignalOf(status);
  if (signal == 0) return "";
  return std::filesystem::path(program).filename().string() + " was ended by signal " + std::to_string(signal) +
         " (" + strsignal(signal) + ")";
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ClockText(const SYSTEMTIME& t) {
  std::ostringstream text;
  text << t.wYear << ',' << t.wMonth << ',' << t.wDayOfWeek << ',' << t.wDay << ',' << t.wHour << ',' << t.wMinute
       << ',' << t.wSecond << ',' << t.wMilliseconds;
  return text.str();
}

// The child's arguments: no shell is involved, so names pass as they are. It reads the stream on its
// standard input, and ends when this process does, however it ends (the thread that starts it is the
// one that runs the job).
std::vector<std::string> Arguments(const SpoolProcessRequest& r, const std::string& folder) {
  std::vector<std::string> args = {r.program,           win::ToUtf8(r.printerName),     win::ToUtf8(r.documentName),
                                   "-",                 folder + "/device",        folder + "/sizes",
                                   "--piece",           std::to_string(r.pieceSize), "--code-page",
                                   std::to_string(r.codePage), "--parent",  std::to_string(getpid())};
  if (r.clock) args.insert(args.end(), {"--clock", ClockText(*r.clock)});
  if (r.ticks) args.insert(args.end(), {"--ticks", std::to_string(*r.ticks)});
  if (r.failJobStart) args.insert(args.end(), {"--fail-job-start", std::to_string(*r.failJobStart)});
  if (r.failJobEnd) args.insert(args.end(), {"--fail-job-end", std::to_string(*r.failJobEnd)});
  return args;
}

// The environment of this process with KVT_ROOT naming the request's sandbox root.
std::vector<std::string> Environment(const std::string& root) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("KVT_ROOT=", 0) != 0) env.emplace_back(*e);
  }
  env.push_back("KVT_ROOT=" + root);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs the child on `input` and gathers what it says on its error output (through a pipe: a full
// temporary folder does not silence it); its wait status, or -1 when it could not run.
int Run(std::vector<std::string> args, std::vector<std::string> env, int input, std::string* errors) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  cli::UnblockSignalsInChild(&attributes);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t child = 0;
  cli::Cleanup ending;
  int spawned = 0;
  {
    cli::CleanupPause pause;  // a signal ends the child it started
    spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    if (spawned == 0) ending = cli::Cleanup::EndChild(child);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[1]);
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    errors->append(chunk, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  if (spawned != 0) return -1;
  return cli::WaitForChild(child, &ending);
}

}  // namespace

DeviceOutput SpoolInOwnProcess(const SpoolProcessRequest& request, const std::vector<uint8_t>& stream) {
  DeviceOutput result;
  // The child reads the printer's set-up from the registry's file.
  if (kvt::registry::FlushRegistryFile() != ERROR_SUCCESS) {
    const std::optional<test::WriteFailure> failure = test::LastWriteFailure();
    result.error = "the printer's set-up cannot be handed to the spooler process" +
                   (failure ? ": " + failure->hostPath + ": cannot be written (" + std::strerror(failure->reason) + ")" : "");
    return result;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvtspool.XXXXXX";
  cli::Cleanup removal;
  {
    cli::CleanupPause pause;
    if (mkdtemp(folder.data()) != nullptr) removal = cli::Cleanup::RemovePath(folder);
  }
  if (!removal.Active()) {
    result.error = "cannot make a folder for the spooler process: " + folder + " (" + std::strerror(errno) + ")";
    return result;
  }
  result.error = WriteBytes(folder + "/stream", stream);
  // The child reads the stream from a file no name leads to any more: nothing of it is left, however
  // the run ends.
  const int input = result.error.empty() ? open((folder + "/stream").c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (result.error.empty() && input < 0) result.error = folder + "/stream: cannot be read (" + std::strerror(errno) + ")";
  unlink((folder + "/stream").c_str());
  if (result.error.empty()) {
    std::string errors;
    const int status = Run(Arguments(request, folder), Environment(request.root), input, &errors);
    close(input);
    result.bytes = ReadBytes(folder + "/device");
    for (int n = 2; std::filesystem::exists(folder + "/device-" + std::to_string(n)); ++n)
      result.moreJobs.push_back(ReadBytes(folder + "/device-" + std::to_string(n)));
    const std::vector<uint8_t> sizeText = ReadBytes(folder + "/sizes");
    std::istringstream sizes(std::string(sizeText.begin(), sizeText.end()));
    for (DWORD size = 0; sizes >> size;) result.writeSizes.push_back(size);
    result.error = errors;
    while (!result.error.empty() && result.error.back() == '\n') result.error.pop_back();
    result.ok = status == 0;
    if (status < 0) result.error = "cannot run " + request.program;
    if (const std::string end = status > 0 ? EndOf(request.program, status) : ""; !end.empty()) {
      result.error = result.error.empty() ? end : end + ": " + result.error;
    }
  } else {
    result.error = "cannot hand the stream to the spooler process: " + result.error;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}

std::string SpoolProgramBesideThisOne() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "kvtspoolplay").string();
}

}  // namespace kvt::print
