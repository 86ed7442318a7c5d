// The KFM block of a Shift-JIS resident font (character set 128) measured from a TrueType face: the
// single bytes 0x20..0xDF in the width table, every double-byte code of code page 932 in the range-width
// table of the wide-width extension (runs of consecutive codes of one width).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

namespace kfmgen {

struct ShiftJisFont {
  std::string face;       // ANSI face name, also the family name
  uint16_t deviceId = 0;  // the printer's number of the font
};

// The block, or empty with *error set (no CP932 conversion, a face without units per em).
std::vector<uint8_t> BuildShiftJisKfm(FT_Face face, const ShiftJisFont& font, std::string* error);

}  // namespace kfmgen
