// dddc: compiles a YAML model description into its main and linked device-description files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli_usage.h"
#include "compiler.h"
#include "damage.h"
#include "model_files.h"

namespace {

constexpr const char* kUsage =
    "usage: dddc [--format-version N] [--damage NAME] -o FOLDER MODEL.yaml\n"
    "       dddc --list-damages\n"
    "Compiles a YAML model description into its device-description file and linked file in FOLDER;\n"
    "--damage writes a deliberately broken variant (see --list-damages) for the readers' failure tests.\n";

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  dddc::CompileOptions options;
  std::string folder, source, damage;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--list-damages") {
      for (const dddc::Damage& d : dddc::damages()) std::printf("%-30s %s\n", d.name, d.description);
      return 0;
    }
    if (i + 1 < argc && arg == "-o") {
      folder = argv[++i];
    } else if (i + 1 < argc && arg == "--format-version") {
      const char* text = argv[++i];
      char* end = nullptr;
      errno = 0;
      const unsigned long n = std::strtoul(text, &end, 0);
      if (*text == '\0' || *text == '-' || *end != '\0' || errno != 0 || n > 0xFFFFFFFFul) {
        std::fprintf(stderr, "dddc: --format-version takes a number, not '%s'\n", text);
        return kvt::cli::Usage(kUsage);
      }
      options.formatVersion = static_cast<uint32_t>(n);
    } else if (i + 1 < argc && arg == "--damage") {
      damage = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && source.empty()) {
      source = arg;
    } else {
      return kvt::cli::Usage(kUsage);
    }
  }
  if (folder.empty() || source.empty()) return kvt::cli::Usage(kUsage);
  if (!damage.empty() && !dddc::isDamage(damage)) {
    std::fprintf(stderr, "dddc: no damage is named '%s' (see --list-damages)\n", damage.c_str());
    return kvt::cli::Usage(kUsage);
  }
  try {
    dddc::CompiledModel model = dddc::compileModelFile(source, options);
    if (!damage.empty()) dddc::applyDamage(damage, model);
    dddc::writeModelFiles(model, folder);
  } catch (const std::exception& e) {  // CompileError, and what yaml-cpp throws on a malformed source
    std::fprintf(stderr, "dddc: %s\n", e.what());
    return 1;
  }
  return 0;
}
