// dddc: compiles a YAML model description into its main and linked device-description files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compiler.h"
#include "damage.h"
#include "model_files.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: dddc [--format-version N] [--damage NAME] -o FOLDER MODEL.yaml\n"
               "       dddc --list-damages\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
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
      options.formatVersion = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
    } else if (i + 1 < argc && arg == "--damage") {
      damage = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && source.empty()) {
      source = arg;
    } else {
      return usage();
    }
  }
  if (folder.empty() || source.empty()) return usage();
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
