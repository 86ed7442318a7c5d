// Running a command-line tool of the build and keeping what it answers.
#pragma once

#include <string>

namespace kvt::test {

struct ToolRun {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out, err;
};

// Runs the build's tool with arguments (shell words) in folder; standard output and error are kept
// apart through two files in that folder.
ToolRun RunTool(const std::string& folder, const std::string& tool, const std::string& arguments);

}  // namespace kvt::test
