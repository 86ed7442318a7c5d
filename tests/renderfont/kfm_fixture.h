// KFM font-metrics blocks built field by field for the device-font tests: the 87-byte header, the
// extended metrics, a width table, the names, the device font id text, kerning pairs and an optional
// wide-width extension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvt::test {

struct KfmFixture {
  uint16_t weight = 400;
  uint8_t charSet = 0;
  uint8_t pitchFamily = 0x21;
  uint16_t average = 500;
  uint16_t maximum = 1000;
  uint8_t first = 32;
  uint8_t last = 126;
  uint8_t defaultChar = 0;
  std::vector<int16_t> widths;  // first..last; empty = no width table
  std::string face = "Ormix Sans";
  std::string family = "Ormix Sans";
  std::string fontId = "0101";
  std::vector<std::vector<int>> kerning;                 // {first, second, amount}
  std::vector<std::pair<uint16_t, uint16_t>> singles;    // wide-width extension: {code, width}
  std::vector<std::vector<uint16_t>> ranges;             // {low, high, width}

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> b(87, 0);
    auto put16 = [&](size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    auto here = [&]() { return static_cast<uint32_t>(b.size() - 6); };
    auto add16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    put16(10, 600), put16(12, 600), put16(14, 905), put16(16, 117);
    put16(23, weight), b[25] = charSet, b[30] = pitchFamily, put16(31, average), put16(33, maximum);
    b[35] = first, b[36] = last, b[37] = defaultChar;
    put32(59, here());
    for (int i = 0; i < 26; ++i) add16(i == 4 ? 1 : i == 17 ? 50 : i == 23 ? 50 : i == 9 ? 700 : 0);
    if (!widths.empty()) {
      put32(63, here());
      for (int16_t w : widths) add16(static_cast<uint16_t>(w));
    }
    put32(45, here());
    for (char c : face + '\0' + family) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    put32(79, here());
    for (char c : fontId) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    if (!kerning.empty()) {
      put32(71, here());
      add16(static_cast<uint32_t>(kerning.size()));
      for (const auto& k : kerning) b.push_back(uint8_t(k[0])), b.push_back(uint8_t(k[1])), add16(uint16_t(k[2]));
    }
    if (!singles.empty() || !ranges.empty()) {
      const uint32_t ext = here();
      put32(83, ext);
      b.resize(b.size() + 18, 0);
      const uint32_t range = here();
      add16(static_cast<uint32_t>(ranges.size()));
      for (const auto& r : ranges) add16(r[0]), add16(r[1]), add16(r[2]);
      const uint32_t area = here();
      add16(0), add16(0), add16(0);  // a u32 kept and no areas
      const uint32_t single = here();
      add16(static_cast<uint32_t>(singles.size()));
      for (const auto& s : singles) add16(s.first), add16(s.second);
      put32(ext + 6 + 6, range), put32(ext + 10 + 6, area), put32(ext + 14 + 6, single);
    }
    put32(2, static_cast<uint32_t>(b.size()));
    return b;
  }
};

}  // namespace kvt::test
