// glyphsetgen: the Shift-JIS glyph set of the resource module (type 260, id 6) from the CP932 table:
// Unicode runs of the characters code page 932 has, each glyph handle the character's Shift-JIS code.
// Layout, little-endian with 32-bit slots: u32 size, u32 flags 0, u32 glyphs, u32 runs; per run u16 first
// character, u16 glyphs, u32 0 (the engine's handle pointer, rebuilt on load); then one u32 handle per glyph.
//   glyphsetgen <output file>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr size_t kMaxBytes = 63928;  // the driver's buffer for the glyph set

// The UTF-16 character of one Shift-JIS code, or 0 when code page 932 has none.
uint16_t ToUnicode(iconv_t cd, uint16_t code) {
  char in[2];
  size_t inLeft = 0;
  if (code > 0xFF) in[0] = static_cast<char>(code >> 8), in[1] = static_cast<char>(code), inLeft = 2;
  else in[0] = static_cast<char>(code), inLeft = 1;
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || sizeof out - outLeft != 2) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
}

void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyphsetgen <output file>\n");
    return 2;
  }
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "glyphsetgen: no CP932 conversion\n");
    return 1;
  }
  std::map<uint16_t, uint16_t> handles;  // Unicode -> Shift-JIS; the first code of a character wins
  auto add = [&](uint16_t code) {
    const uint16_t c = ToUnicode(cd, code);
    if (c != 0) handles.emplace(c, code);
  };
  for (uint16_t b = 0x20; b <= 0x7E; ++b) add(b);
  for (uint16_t b = 0xA1; b <= 0xDF; ++b) add(b);
  for (uint16_t lead = 0x81; lead <= 0xFC; ++lead) {
    if ((lead > 0x9F && lead < 0xE0) || (lead >= 0xF0 && lead <= 0xF9)) continue;  // no user-defined area
    for (uint16_t trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) add(static_cast<uint16_t>(lead << 8 | trail));
  }
  iconv_close(cd);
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
