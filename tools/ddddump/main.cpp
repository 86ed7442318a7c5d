// ddddump: prints a device-description pair as canonical JSON (the model source notation).
#include <cstdio>
#include <string>

#include "command_line.h"
#include "dump_model.h"
#include "tool_files.h"

namespace {

// Takes one path from the command line, has dumpModelFile turn it into JSON and prints the result.
// ToolMain receives the arguments and calls Run, whose result becomes the exit status; errors go
// through UsageError or Failure.
constexpr const char* kUsage =
    "usage: ddddump MODEL.DDD\n"
    "Prints the device-description file and its linked file as JSON in the notation of the model source.\n"
    "The file is read by name, as its linked file is looked for beside it.\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 printed; 1 the file is missing, empty, damaged or a linked file (each refused with\n"
    "what is wrong with it); 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::ToolSpec kTool{"ddddump", kUsage, {}};

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 1) return kvt::cli::UsageError(kTool, "takes one device-description file");
  const std::string& path = line.operands()[0];
  if (path == "-") return kvt::cli::UsageError(kTool, "reads a file by name, not standard input: its linked file lies beside it");
  std::string json, what;
  // The JSON is complete in memory before any of it is printed, so a failed dump leaves no partial
  // output.
  if (ddddump::dumpModelFile(path, &json, &what) != DDD_OK) return kvt::cli::Failure(kTool, what);
  // The text already ends with a newline, and fputs adds none.
  std::fputs(json.c_str(), stdout);
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
