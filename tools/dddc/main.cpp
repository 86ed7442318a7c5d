// dddc: compiles a YAML model description into its main and linked device-description files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "compiler.h"
#include "damage.h"
#include "model_files.h"
#include "tool_files.h"

namespace {

// Checks the command line, reads one YAML source, compiles it in memory and writes the result into
// a folder. Run does the work in that order, so a wrong option is reported before the source is
// read. A requested damage changes the compiled model between compiling and writing. Wrong usage
// returns through UsageError, while read, compile and write errors return through Failure.
constexpr const char* kUsage =
    "usage: dddc [--format-version N] [--damage NAME] -o FOLDER MODEL.yaml\n"
    "       dddc --list-damages\n"
    "Compiles a YAML model description (- reads standard input) into its device-description file and\n"
    "linked file in FOLDER, both or neither.\n"
    "  -o FOLDER             the folder the files go to\n"
    "  --format-version N    write files of that format version instead of the source's\n"
    "  --damage NAME         write a deliberately broken variant, for the readers' failure tests\n"
    "  --list-damages        list the broken variants\n"
    "  -h, --help            this text; --version the package version\n"
    "Exit status: 0 compiled; 1 the source cannot be read or compiled, or the files cannot be written;\n"
    "2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::Option kOptions[] = {{"-o", kvt::cli::kTakesValue},
                                         {"--format-version", kvt::cli::kTakesValue},
                                         {"--damage", kvt::cli::kTakesValue},
                                         {"--list-damages", kvt::cli::kFlag}};
constexpr kvt::cli::ToolSpec kTool{"dddc", kUsage, kOptions};

// A format version: a number of 32 bits, decimal or 0x hexadecimal.
bool FormatVersion(const std::string& text, uint32_t* version) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long n = std::strtoull(text.c_str(), &end, 0);
  // Each test catches what the others miss: strtoull accepts a minus sign and wraps the number,
  // stops at the x of "12x" without an error, and reports overflow only through errno. 0x100000000
  // fits the 64-bit result but not the version. On failure the caller's version stays as it was.
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || n > 0xFFFFFFFFull) return false;
  *version = static_cast<uint32_t>(n);
  return true;
}

int Run(const kvt::cli::CommandLine& line) {
  if (line.Has("--list-damages")) {
    // Listing is a mode of its own, handled before -o and a source are demanded.
    if (!line.operands().empty() || line.Has("-o") || line.Has("--format-version") || line.Has("--damage")) return kvt::cli::UsageError(kTool, "--list-damages takes nothing else");
    for (const dddc::Damage& d : dddc::damages()) std::printf("%-30s %s\n", d.name, d.description);
    return kvt::cli::kExitOk;
  }
  const std::string* folder = line.Value("-o");
  if (folder == nullptr || line.operands().size() != 1) {
    return kvt::cli::UsageError(kTool, "takes -o FOLDER and one model source");
  }
  dddc::CompileOptions options;
  // The parsed number goes straight into the options; without the option the field keeps its
  // default.
  if (const std::string* version = line.Value("--format-version");
      version != nullptr && !FormatVersion(*version, &options.formatVersion)) {
    return kvt::cli::UsageError(kTool, "--format-version takes a number, not '" + *version + "'");
  }
  // The message dereferences the option's value, so the default format version must itself pass
  // this test.
  if (!dddc::formatVersionWritable(options.formatVersion)) {
    return kvt::cli::UsageError(kTool, "--format-version " + *line.Value("--format-version") +
                                           ": every byte of a format version must be below 0x80");
  }
  const std::string* damage = line.Value("--damage");
  // Looked up before compiling, so that a misspelt name is a usage error and not a failure from
  // applyDamage.
  if (damage != nullptr && !dddc::isDamage(*damage)) {
    return kvt::cli::UsageError(kTool, "no damage is named '" + *damage + "' (see --list-damages)");
  }
  const std::string& source = line.operands()[0];
  std::string text, error;
  if (!kvt::cli::ReadInput(source, {"a model source", kvt::cli::kLargestTextSource}, &text, &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  try {
    dddc::CompiledModel model = dddc::compileModelText(text, kvt::cli::FileLabel(source), options);
    // Must come before the output names are built, since a damage may change anything in the
    // model.
    if (damage != nullptr) dddc::applyDamage(*damage, model);
    std::vector<std::string> outputs{*folder + "/" + model.main.name};
    if (!model.linked.name.empty()) outputs.push_back(*folder + "/" + model.linked.name);
    // The file names come from the compiled model, so this comparison cannot be made earlier. It
    // has to precede the writing, which could otherwise replace the source.
    if (const std::string over = kvt::cli::OutputOverInput(outputs, {{"the model source", source}}); !over.empty()) {
      return kvt::cli::UsageError(kTool, over);
    }
    dddc::writeModelFiles(model, *folder);
  } catch (const std::exception& e) {  // CompileError, and what yaml-cpp throws on a malformed source
    return kvt::cli::Failure(kTool, e.what());
  }
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
