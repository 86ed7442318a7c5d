// Running a command-line tool of the build and keeping what it answers.
#pragma once

#include <string>

namespace kvt::test {

struct ToolRun {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out, err;
};

// Runs the build's tool with arguments (shell words) in folder; standard output and error are kept
// apart through two files in that folder. `shell` comes before the tool's path in the command:
// variables for it ("KVT_ROOT=/x "), or commands that set up its process ("ulimit -f 20; ").
ToolRun RunTool(const std::string& folder, const std::string& tool, const std::string& arguments,
                const std::string& shell = "");

}  // namespace kvt::test
