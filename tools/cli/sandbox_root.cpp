// The sandbox root of a tool's run.
#include "sandbox_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win/sandbox.h"
#include "platform/win/test_hooks.h"

namespace kvt::cli {

// The folder goes while removal_ is still registered, because members are destroyed after this
// body; a signal in between still finds its step. The error_code overload keeps a failed removal
// from throwing out of the destructor.
SandboxRoot::~SandboxRoot() {
  if (scratch_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

bool SandboxRoot::Prepare(std::string* error) {
  const char* given = std::getenv("KVT_ROOT");
  if (given == nullptr || *given == '\0') {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, like an empty KVT_ROOT. mkdtemp overwrites the X's in this
    // string, which then holds the real path.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvtroot.XXXXXX";
    CleanupPause pause;
    if (mkdtemp(pattern.data()) == nullptr) {
      *error = "cannot make a scratch sandbox root " + pattern + " (" + std::strerror(errno) + "); set KVT_ROOT";
      return false;
    }
    scratch_ = pattern;
    // The step owns a copy of the path, so it does not read this object from the signal thread.
    removal_ = Cleanup::Run([scratch = scratch_] {
      kvt::test::StopMakingFiles();
      std::error_code ignored;
      std::filesystem::remove_all(scratch, ignored);
    });
    kvt::sandbox::SetRoot(scratch_);
    return true;
  }
  const std::string root = given;
  struct stat info {};
  const char* problem = nullptr;
  int reason = 0;
  // stat follows links, so a link to a folder is accepted.
  if (stat(root.c_str(), &info) != 0) {
    problem = "cannot be used";
    reason = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    // The reason stays 0 here, which leaves the bracketed system text out of the message.
    problem = "is not a folder";
  } else if (access(root.c_str(), R_OK | W_OK | X_OK) != 0) {
    problem = "cannot be written";
    reason = errno;
  }
  if (problem != nullptr) {
    *error = "KVT_ROOT " + root + ": " + problem + (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : "");
    return false;
  }
  kvt::sandbox::SetRoot(root);
  removal_ = Cleanup::Run([] {
    kvt::test::StopMakingFiles();
    for (const std::string& made : kvt::test::FilesMadeByThisProcess()) unlink(made.c_str());
  });
  return true;
}

}  // namespace kvt::cli
