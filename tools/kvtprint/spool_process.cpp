#include "spool_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/win/path_map.h"
#include "platform/win/registry_flush.h"

extern char** environ;

namespace kvt::print {

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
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

// The child's arguments: no shell is involved, so names pass as they are.
std::vector<std::string> Arguments(const SpoolProcessRequest& r, const std::string& folder) {
  std::vector<std::string> args = {r.program,           win::ToUtf8(r.printerName),     win::ToUtf8(r.documentName),
                                   folder + "/stream",  folder + "/device",        folder + "/sizes",
                                   "--piece",           std::to_string(r.pieceSize), "--code-page",
                                   std::to_string(r.codePage)};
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

// Runs the child with its error output into `errors`; its exit status, or -1 when it could not run.
int Run(std::vector<std::string> args, std::vector<std::string> env, const std::string& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t child = 0;
  kvt::registry::FlushRegistryFile();  // the child reads the printer's set-up from the file
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

DeviceOutput SpoolInOwnProcess(const SpoolProcessRequest& request, const std::vector<uint8_t>& stream) {
  DeviceOutput result;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvtspool.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    result.error = "cannot make a folder for the spooler process";
    return result;
  }
  const std::string folder = pattern;
  if (!WriteBytes(folder + "/stream", stream)) {
    result.error = "cannot hand the stream to the spooler process";
  } else {
    const int status = Run(Arguments(request, folder), Environment(request.root), folder + "/errors");
    result.bytes = ReadBytes(folder + "/device");
    for (int n = 2; std::filesystem::exists(folder + "/device-" + std::to_string(n)); ++n)
      result.moreJobs.push_back(ReadBytes(folder + "/device-" + std::to_string(n)));
    const std::vector<uint8_t> sizeText = ReadBytes(folder + "/sizes");
    std::istringstream sizes(std::string(sizeText.begin(), sizeText.end()));
    for (DWORD size = 0; sizes >> size;) result.writeSizes.push_back(size);
    const std::vector<uint8_t> errors = ReadBytes(folder + "/errors");
    result.error.assign(errors.begin(), errors.end());
    while (!result.error.empty() && result.error.back() == '\n') result.error.pop_back();
    result.ok = status == 0;
    if (status < 0) result.error = "cannot run " + request.program;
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
