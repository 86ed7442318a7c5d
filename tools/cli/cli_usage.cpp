// --help and usage answers of the command-line tools.
#include "cli_usage.h"

#include <cstdio>
#include <cstring>

namespace kvt::cli {

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return true;
  }
  return false;
}

int Usage(const char* text, bool help) {
  std::fputs(text, help ? stdout : stderr);
  return help ? 0 : kExitUsage;
}

}  // namespace kvt::cli
