// formgen: a form file of ready device language (as the fax send sheet's default form is) from a
// readable source. Each line of the source is one object: its two code letters, then its parameters
// as b:N (u8), h:N (u16), u:N (u32) or f:X (float), written big-endian as the device reads them.
// '#' starts a comment.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "tool_files.h"

namespace {

constexpr const char* kUsage =
    "usage: formgen SOURCE FORM\n"
    "Writes the device objects of a readable form source (a code and b:/h:/u:/f: parameters a line) to\n"
    "the form file. - reads standard input or writes standard output.\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 written; 1 the source cannot be read or has a bad line, or the form cannot be\n"
    "written; 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::ToolSpec kTool{"formgen", kUsage, {}};

void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One parameter; false for a kind or a number that does not fit.
bool PutParameter(const std::string& word, std::vector<uint8_t>& out) {
  if (word.size() < 3 || word[1] != ':') return false;
  const std::string text = word.substr(2);
  char* end = nullptr;
  errno = 0;
  if (word[0] == 'f') {
    const float value = std::strtof(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(value)) return false;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutBig(out, bits, 4);
    return true;
  }
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || errno != 0 || text[0] == '-') return false;
  const int bytes = word[0] == 'b' ? 1 : word[0] == 'h' ? 2 : word[0] == 'u' ? 4 : 0;
  if (bytes == 0 || value >> (8 * bytes) != 0) return false;
  PutBig(out, static_cast<uint32_t>(value), bytes);
  return true;
}

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 2) return kvt::cli::UsageError(kTool, "takes a source and a form file");
  const std::string& sourcePath = line.operands()[0];
  const std::string over = kvt::cli::OutputOverInput({line.operands()[1]}, {{"the form source", sourcePath}});
  if (!over.empty()) return kvt::cli::UsageError(kTool, over);
  std::string text, error;
  if (!kvt::cli::ReadInput(sourcePath, {"a form source", kvt::cli::kLargestTextSource}, &text, &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  const std::string source = kvt::cli::FileLabel(sourcePath);
  std::istringstream in(text);
  std::vector<uint8_t> bytes;
  std::string sourceLine;
  for (int number = 1; std::getline(in, sourceLine); ++number) {
    std::istringstream words(sourceLine.substr(0, sourceLine.find('#')));
    const std::string where = source + ": line " + std::to_string(number) + ": ";
    std::string code;
    if (!(words >> code)) continue;
    if (code.size() != 2) return kvt::cli::Failure(kTool, where + "an object starts with its two code letters");
    bytes.insert(bytes.end(), code.begin(), code.end());
    for (std::string word; words >> word;) {
      if (!PutParameter(word, bytes)) return kvt::cli::Failure(kTool, where + "bad parameter '" + word + "'");
    }
  }
  const std::string_view form(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!kvt::cli::WriteOutput(line.operands()[1], form, &error)) return kvt::cli::Failure(kTool, error);
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
