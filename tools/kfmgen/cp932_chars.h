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

// In ascending order of code; a character that several codes give appears once for each. Empty when the
// system has no CP932 conversion.
std::vector<Cp932Char> Cp932Characters();

// The code the conversion from UTF-16 chooses for a character (among duplicates, the one text is sent
// with), or 0 when code page 932 has none.
uint16_t Cp932CodeOf(char16_t c);

}  // namespace kfmgen
