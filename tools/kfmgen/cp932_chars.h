// The characters of code page 932 by Shift-JIS code: the printable single bytes (ASCII and half-width
// katakana) and every defined double-byte code outside the user-defined rows, each with its UTF-16 character.
#pragma once

#include <cstdint>
#include <vector>

namespace kfmgen {

struct Cp932Char {
  uint16_t code;  // a byte, or lead << 8 | trail
  char16_t ch;
};

// In ascending order of code; empty when the system has no CP932 conversion.
std::vector<Cp932Char> Cp932Characters();

}  // namespace kfmgen
