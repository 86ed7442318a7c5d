// glyphsetgen: the Shift-JIS glyph set of the resource module (type 260, id 6) from the CP932 table:
// Unicode runs of the characters code page 932 has, each glyph handle the character's Shift-JIS code (for a
// character with several codes, the one the conversion from Unicode chooses).
// Layout, little-endian with 32-bit slots: u32 size, u32 flags 0, u32 glyphs, u32 runs; per run u16 first
// character, u16 glyphs, u32 0 (the engine's handle pointer, rebuilt on load); then one u32 handle per glyph.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "cp932_chars.h"
#include "tool_files.h"

namespace {

constexpr const char* kUsage =
    "usage: glyphsetgen OUTPUT\n"
    "Writes the Shift-JIS glyph set resource of the driver's resource module from code page 932\n"
    "(OUTPUT - writes standard output).\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 written; 1 no code page 932 conversion, or the output cannot be written;\n"
    "2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::ToolSpec kTool{"glyphsetgen", kUsage, {}};

constexpr size_t kMaxBytes = 63928;  // the driver's buffer for the glyph set

void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 1) return kvt::cli::UsageError(kTool, "takes one output file");
  const std::string& output = line.operands()[0];
  const std::vector<kfmgen::Cp932Char> chars = kfmgen::Cp932Characters();
  if (chars.empty()) return kvt::cli::Failure(kTool, "no CP932 conversion");
  // Unicode -> Shift-JIS: a character with several codes takes the one its conversion gives, the code
  // the text path looks its width up with.
  std::map<uint16_t, uint16_t> handles;
  for (const kfmgen::Cp932Char& c : chars) {
    if (handles.count(c.ch) != 0) continue;
    const uint16_t code = kfmgen::Cp932CodeOf(c.ch);
    handles.emplace(c.ch, code != 0 ? code : c.code);
  }
  std::vector<std::pair<uint16_t, uint16_t>> runs;  // first character, glyphs
  uint32_t previous = 0x10000;
  for (const auto& h : handles) {
    if (h.first == previous + 1) ++runs.back().second;
    else runs.emplace_back(h.first, 1);
    previous = h.first;
  }
  const size_t size = 16 + 8 * runs.size() + 4 * handles.size();
  if (size > kMaxBytes) {
    return kvt::cli::Failure(kTool, std::to_string(size) + " bytes do not fit the driver's " + std::to_string(kMaxBytes));
  }
  std::vector<uint8_t> out;
  Put32(&out, static_cast<uint32_t>(size));
  Put32(&out, 0);
  Put32(&out, static_cast<uint32_t>(handles.size()));
  Put32(&out, static_cast<uint32_t>(runs.size()));
  for (const auto& r : runs) Put16(&out, r.first), Put16(&out, r.second), Put32(&out, 0);
  for (const auto& h : handles) Put32(&out, h.second);
  std::string error;
  if (!kvt::cli::WriteOutput(output, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  // The summary goes beside the glyph set, not into it.
  std::fprintf(output == "-" ? stderr : stdout, "%zu glyphs in %zu runs, %zu bytes\n", handles.size(), runs.size(), size);
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
