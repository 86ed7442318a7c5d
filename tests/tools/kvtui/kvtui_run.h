// Running kvtui as a user does and reading the pictures it writes, for the kvtui tests.
#pragma once

#include "support/golden.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kvt::test {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Starts kvtui in the background, in its own sandbox root when one is given; Finish collects what it
// printed and how it ended. Runs that do not share a root may overlap.
inline FILE* StartKvtui(const std::string& arguments, const std::string& sandboxRoot = "") {
  const std::string root = sandboxRoot.empty() ? "" : "KVT_ROOT=" + sandboxRoot + " ";
  return popen((root + KVT_BIN_DIR + "/kvtui " + arguments + " 2>&1").c_str(), "r");
}

inline Outcome Finish(FILE* pipe) {
  Outcome run;
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline Outcome Kvtui(const std::string& arguments) { return Finish(StartKvtui(arguments)); }

}  // namespace kvt::test
