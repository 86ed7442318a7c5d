// The sandbox root of a tool's run. KVT_ROOT names it; a root that is missing, not a folder or not
// writable is refused with its path and the reason. When KVT_ROOT is unset the run gets a scratch
// root of its own in the temporary folder, removed when the run ends. A signal that ends the run
// removes the scratch root, or in KVT_ROOT the files the run made there.
//
//   kvt::cli::SandboxRoot sandbox;   // before anything touches the sandbox
//   if (!sandbox.Prepare(&error)) return kvt::cli::Failure(kTool, error);
#pragma once

#include <string>

#include "signal_end.h"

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
  Cleanup removal_;
};

}  // namespace kvt::cli
