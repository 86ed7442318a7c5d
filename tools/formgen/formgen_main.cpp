// formgen: a form file of ready device language (as the fax send sheet's default form is) from a
// readable source. Each line of the source is one object: its two code letters, then its parameters
// as b:N (u8), h:N (u16), u:N (u32) or f:X (float), written big-endian as the device reads them.
// '#' starts a comment.
//   formgen <source> <form file>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_usage.h"

namespace {

constexpr const char* kUsage =
    "usage: formgen <source> <form file>\n"
    "Writes the device objects of a readable form source (a code and b:/h:/u:/f: parameters a line).\n";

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

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  if (argc != 3) return kvt::cli::Usage(kUsage);
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "formgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string code;
    if (!(words >> code)) continue;
    if (code.size() != 2) {
      std::cerr << "formgen: line " << number << ": an object starts with its two code letters\n";
      return 1;
    }
    bytes.insert(bytes.end(), code.begin(), code.end());
    for (std::string word; words >> word;) {
      if (!PutParameter(word, bytes)) {
        std::cerr << "formgen: line " << number << ": bad parameter '" << word << "'\n";
        return 1;
      }
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "formgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
