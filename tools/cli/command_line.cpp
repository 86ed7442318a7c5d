// Reading a tool's command line.
#include "command_line.h"

#include <cctype>
#include <cstdio>

#include "signal_end.h"
#include "tool_files.h"

namespace kvt::cli {

namespace {

// Names match exactly, so a shortened "--dev" is unknown even when "--device" exists. The result
// points into the tool's own option table.
const Option* FindOption(const ToolSpec& tool, std::string_view name) {
  for (const Option& option : tool.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// "-" and negative numbers are operands; "-x" and "--xyz" are options.
bool LooksLikeOption(const std::string& word) {
  // A lone "-" fails the size test and "-5" the digit test, while "-.5" still counts as an option.
  // The cast matters because isdigit is undefined for a negative char.
  return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

}  // namespace

bool CommandLine::Has(std::string_view option) const {
  for (const Given& g : given_) {
    if (g.option == option) return true;
  }
  return false;
}

// The pointer leads into given_, so it must not outlive this CommandLine. A flag that was given
// yields an empty string, not null.
const std::string* CommandLine::Value(std::string_view option) const {
  for (const Given& g : given_) {
    if (g.option == option) return &g.value;
  }
  return nullptr;
}

std::vector<std::string> CommandLine::Values(std::string_view option) const {
  std::vector<std::string> values;
  for (const Given& g : given_) {
    if (g.option == option) values.push_back(g.value);
  }
  return values;
}

std::optional<CommandLine> ReadCommandLine(int argc, char** argv, const ToolSpec& tool, int* exitCode) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (optionsEnded || !LooksLikeOption(word)) {
      line.operands_.push_back(word);
      continue;
    }
    // Only the first "--" is dropped; a later one is kept as an operand, since optionsEnded is
    // tested before this.
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Words are judged left to right: a fault before --help is reported instead of the help, and
    // one after it is never reached.
    if (word == "-h" || word == "--help") {
      std::fputs(tool.usage, stdout);
      *exitCode = kExitOk;
      return std::nullopt;
    }
    if (word == "--version") {
      std::printf("%s (KVT driver package) %s\n", tool.name, KVT_PACKAGE_VERSION);
      *exitCode = kExitOk;
      return std::nullopt;
    }
    // Only the first "=" splits: "--device=a=b" gives the name "--device" and the value "a=b".
    // Without one, npos makes substr take the whole word.
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const Option* option = FindOption(tool, name);
    if (option == nullptr) {
      *exitCode = UsageError(tool, "unknown option " + name);
      return std::nullopt;
    }
    std::string value;
    if (option->form == kFlag) {
      if (equals != std::string::npos) {
        *exitCode = UsageError(tool, name + " takes no value");
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next word is taken whatever it looks like, so "--device --help" makes "--help" the
      // value. Advancing i keeps it from being read again as a word of its own.
      value = argv[++i];
    } else {
      *exitCode = UsageError(tool, name + " needs a value");
      return std::nullopt;
    }
    // Catches both "--opt=" and an empty argument after "--opt".
    if (option->form != kFlag && value.empty()) {
      *exitCode = UsageError(tool, name + " needs a value: it is empty");
      return std::nullopt;
    }
    // Must come before the push below, or each option would find itself. Flags are refused a
    // second time too.
    if (option->form != kRepeatedValue && line.Has(name)) {
      *exitCode = UsageError(tool, name + " is given twice");
      return std::nullopt;
    }
    line.given_.push_back({name, value});
  }
  return line;
}

int ToolMain(int argc, char** argv, const ToolSpec& tool, int (*run)(const CommandLine& line)) {
  EndRunOnSignals();
  int exitCode = kExitOk;
  const std::optional<CommandLine> line = ReadCommandLine(argc, argv, tool, &exitCode);
  if (line) exitCode = run(*line);
  std::string error;
  // Runs after help and version as well, so their lost output also counts. A failing status from
  // the run is kept rather than overwritten.
  if (!FlushStandardOutput(&error)) {
    Failure(tool, error);
    if (exitCode == kExitOk) exitCode = kExitFailure;
  }
  return exitCode;
}

std::string Printable(std::string_view message) {
  std::string shown;
  for (size_t i = 0; i < message.size();) {
    const auto c = static_cast<unsigned char>(message[i]);
    // A whole UTF-8 sequence stays as it is (the decoder's strictness is not needed to show it).
    const size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Length is 0 for a byte that cannot lead a sequence and 1 for ASCII; both go on to the
    // single-byte test, as does a sequence cut off by the end of the message.
    bool whole = length > 1 && i + length <= message.size();
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(message[i + k]) & 0xC0) == 0x80;
    if (whole) {
      shown.append(message.substr(i, length));
      i += length;
      continue;
    }
    if (length == 1 && (c >= 0x20 || c == '\n' || c == '\t') && c != 0x7F) {
      shown.push_back(static_cast<char>(c));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
    // Only one byte is passed over, so what follows a broken lead byte is judged afresh: C3 41
    // shows as "\xC3A".
    ++i;
  }
  return shown;
}

int UsageError(const ToolSpec& tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s", tool.name, Printable(message).c_str(), tool.usage);
  return kExitUsage;
}

int Failure(const ToolSpec& tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool.name, Printable(message).c_str());
  return kExitFailure;
}

}  // namespace kvt::cli
