// glyphsetgen: the Shift-JIS glyph set of the resource module (type 260, id 6) from the CP932 table:
// Unicode runs of the characters code page 932 has, each glyph handle the character's Shift-JIS code (for a
// character with several codes, the one the conversion from Unicode chooses).
// Layout, little-endian with 32-bit slots: u32 size, u32 flags 0, u32 glyphs, u32 runs; per run u16 first
// character, u16 glyphs, u32 0 (the engine's handle pointer, rebuilt on load); then one u32 handle per glyph.
//   glyphsetgen <output file>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "cli_usage.h"
#include "cp932_chars.h"

namespace {

constexpr const char* kUsage =
    "usage: glyphsetgen <output file>\n"
    "Writes the Shift-JIS glyph set resource of the driver's resource module from code page 932.\n";

constexpr size_t kMaxBytes = 63928;  // the driver's buffer for the glyph set

void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  if (argc != 2 || argv[1][0] == '-') return kvt::cli::Usage(kUsage);
  const std::vector<kfmgen::Cp932Char> chars = kfmgen::Cp932Characters();
  if (chars.empty()) {
    std::fprintf(stderr, "glyphsetgen: no CP932 conversion\n");
    return 1;
  }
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
    std::fprintf(stderr, "glyphsetgen: %zu bytes do not fit the driver's %zu\n", size, kMaxBytes);
    return 1;
  }
  std::vector<uint8_t> out;
  Put32(&out, static_cast<uint32_t>(size));
  Put32(&out, 0);
  Put32(&out, static_cast<uint32_t>(handles.size()));
  Put32(&out, static_cast<uint32_t>(runs.size()));
  for (const auto& r : runs) Put16(&out, r.first), Put16(&out, r.second), Put32(&out, 0);
  for (const auto& h : handles) Put32(&out, h.second);
  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "glyphsetgen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu glyphs in %zu runs, %zu bytes\n", handles.size(), runs.size(), size);
  return 0;
}
