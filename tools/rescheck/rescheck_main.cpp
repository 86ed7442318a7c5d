// rescheck: checks a resource module against a list of the IDs and inserts the driver's tables use
// (see resource_check.h); prints one line per finding, sums them up on standard error and exits 1
// when there is any.
#include "command_line.h"
#include "platform/res/data_module.h"
#include "resource_check.h"
#include "tool_files.h"

#include <cstdio>
#include <exception>

namespace {

constexpr const char* kUsage =
    "usage: rescheck MODULE.vrm EXPECTATIONS.yaml\n"
    "Checks a resource module against the control, label, help and dim-out IDs of each window, the\n"
    "strings with their callers' inserts, the icons and the bitmaps listed in EXPECTATIONS.yaml\n"
    "(- reads standard input); prints one line per finding, and on standard error how many there are\n"
    "and the first.\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 consistent; 1 findings, or a file cannot be read; 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::ToolSpec kTool{"rescheck", kUsage, {}};

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 2) return kvt::cli::UsageError(kTool, "takes a resource module and an expectations file");
  const std::string& modulePath = line.operands()[0];
  if (modulePath == "-") return kvt::cli::UsageError(kTool, "reads the resource module by name, not from standard input");
  try {
    const kvt::rescheck::Expectations expected = kvt::rescheck::LoadExpectations(line.operands()[1]);
    if (const std::string why = kvt::cli::UnreadableReason(modulePath); !why.empty()) {
      return kvt::cli::Failure(kTool, modulePath + ": " + why);
    }
    HMODULE module = kvt::res::LoadDataModule(modulePath);
    if (module == nullptr) return kvt::cli::Failure(kTool, modulePath + ": not a resource module (a PE file with resources)");
    const std::vector<kvt::rescheck::Finding> findings = kvt::rescheck::CheckModule(module, expected);
    kvt::res::FreeDataModule(module);
    for (const kvt::rescheck::Finding& finding : findings) std::printf("%s\n", kvt::rescheck::Describe(finding).c_str());
    if (findings.empty()) return kvt::cli::kExitOk;
    // The listing may go to a file or a pipe: that the check failed, and why, is said where a user sees it.
    return kvt::cli::Failure(kTool, modulePath + ": " + std::to_string(findings.size()) +
                                        (findings.size() == 1 ? " finding" : " findings") + ", the first: " +
                                        kvt::rescheck::Describe(findings.front()));
  } catch (const std::exception& e) {
    return kvt::cli::Failure(kTool, e.what());
  }
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
