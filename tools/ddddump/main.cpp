// ddddump: prints a device-description pair as canonical JSON (the model source notation).
#include <cstdio>
#include <string>

#include "cli_usage.h"
#include "dump_model.h"

namespace {

constexpr const char* kUsage =
    "usage: ddddump MODEL.DDD\n"
    "Prints the device-description file and its linked file as JSON in the notation of the model source.\n"
    "A file that is missing, empty or damaged is refused with what is wrong with it (exit 1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  if (argc != 2 || argv[1][0] == '-') return kvt::cli::Usage(kUsage);
  std::string json, what;
  if (ddddump::dumpModelFile(argv[1], &json, &what) != DDD_OK) {
    std::fprintf(stderr, "ddddump: %s\n", what.c_str());
    return 1;
  }
  std::fputs(json.c_str(), stdout);
  return 0;
}
