// The sandbox root of a tool's run. KVT_ROOT names it; a root that is missing, not a folder or not
// writable is refused with its path and the reason. When KVT_ROOT is unset the run gets a scratch
// root of its own in the temporary folder, removed when the run ends.
//
//   kvt::cli::SandboxRoot sandbox;   // before anything touches the sandbox
//   if (!sandbox.Prepare(&error)) return kvt::cli::Failure(kTool, error);
#pragma once

#include <string>

namespace kvt::cli {

class SandboxRoot {
 public:
  SandboxRoot() = default;
  SandboxRoot(const SandboxRoot&) = delete;
  SandboxRoot& operator=(const SandboxRoot&) = delete;
  // Removes the scratch root, when the run made one.
  ~SandboxRoot();

  // Points the process at its root; false with *error "KVT_ROOT PATH: reason".
  bool Prepare(std::string* error);

 private:
  std::string scratch_;
};

}  // namespace kvt::cli
