// Running a command-line tool of the build and keeping what it answers.
#pragma once

#include <string>
#include <vector>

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

// One of several runs started at once: the build's tool, its arguments (no shell) and the sandbox root
// it runs in.
struct ToolCall {
  std::string tool;
  std::vector<std::string> arguments;
  std::string root;
};

// Starts every call at the same time, as several programs run side by side on one machine, and waits
// for them all; their outputs are kept apart in files of folder. The runs answer in the calls' order.
std::vector<ToolRun> RunToolsTogether(const std::string& folder, const std::vector<ToolCall>& calls);

}  // namespace kvt::test
