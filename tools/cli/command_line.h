// The command line of a tool, read the same way by every tool:
//   - options in any order, before, between or after the operands;
//   - an option's value as "--opt value" or "--opt=value" ("-o value" or "-o=value");
//   - "--" ends the options; "-" is an operand (standard input or output), and so is a word that
//     starts with "-" and a digit (a negative number);
//   - -h or --help prints the usage on standard output (exit 0), --version the package version;
//   - an unknown option, a missing or empty value or a value given twice prints what is wrong and the
//     usage on standard error (exit 2).
//
//   constexpr kvt::cli::Option kOptions[] = {{"--device", kvt::cli::kTakesValue}};
//   constexpr kvt::cli::ToolSpec kTool{"kvtprint", kUsage, kOptions};
//   int Run(const kvt::cli::CommandLine& line) {
//     if (line.operands().size() != 2) return kvt::cli::UsageError(kTool, "takes a job script and a stream file");
//     if (const std::string* device = line.Value("--device")) ...
//   }
//   int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::cli {

// Exit status of every tool; its --help lists them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

enum OptionForm { kFlag, kTakesValue, kRepeatedValue };

struct Option {
  const char* name;  // as typed: "--device", "-o"
  OptionForm form;
};

struct ToolSpec {
  const char* name;
  const char* usage;  // starts "usage: NAME", lists the options and the exit status
  std::span<const Option> options;
};

class CommandLine {
 public:
  bool Has(std::string_view option) const;
  // The value of an option given once, or null when it was not given.
  const std::string* Value(std::string_view option) const;
  // Every value of a repeated option, in the order given.
  std::vector<std::string> Values(std::string_view option) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend std::optional<CommandLine> ReadCommandLine(int, char**, const ToolSpec&, int*);
  struct Given {
    std::string option;
    std::string value;
  };
  std::vector<Given> given_;
  std::vector<std::string> operands_;
};

// Reads the arguments. Nullopt when the tool has nothing more to do: help or version was printed
// (*exitCode 0) or the line is wrong (message and usage on standard error, *exitCode kExitUsage).
std::optional<CommandLine> ReadCommandLine(int argc, char** argv, const ToolSpec& tool, int* exitCode);

// A tool's whole run: reads the command line (answering help, version and a wrong line itself), runs
// the tool on it and answers its exit status. What the tool printed on standard output is flushed;
// output that cannot be written is a failure. A signal ends the run as signal_end.h tells.
int ToolMain(int argc, char** argv, const ToolSpec& tool, int (*run)(const CommandLine& line));

// A message as a terminal can show it, whatever input it quotes: control characters (line breaks and
// tabs aside) and bytes that are not UTF-8 as \xNN.
std::string Printable(std::string_view message);

// A wrong command line found after reading it: "NAME: message" and the usage on standard error.
// Answers kExitUsage. The message is shown Printable, as Failure shows it.
int UsageError(const ToolSpec& tool, const std::string& message);

// A failed run: "NAME: message" on standard error. Answers kExitFailure.
int Failure(const ToolSpec& tool, const std::string& message);

}  // namespace kvt::cli
