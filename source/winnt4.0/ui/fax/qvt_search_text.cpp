#include "fax/qvt_search_text.h"

#include "phonebook/telfile/sjis.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr uint16_t kVoicedMark = 0x814A;      // full-width voiced mark
constexpr uint16_t kSemiVoicedMark = 0x814B;  // full-width semi-voiced mark
constexpr uint16_t kFirstHiragana = 0x829F;
constexpr uint16_t kLastHiragana = 0x82F1;
constexpr uint16_t kFirstKatakana = 0x8340;
constexpr uint16_t kKatakanaGap = 0x837F;  // no character: the trail byte 0x7F is unused
constexpr uint16_t kKatakanaVu = 0x8394;
constexpr uint16_t kKatakanaU = 0x8345;

// Hiragana that keep their form: small tsu, small ya, yu, yo, small wa, wi, we and n.
constexpr std::array<uint16_t, 8> kKeptHiragana = {0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x82EE, 0x82EF, 0x82F1};

// Voiced and semi-voiced katakana: the unvoiced base is the code just before (voiced) or two before
// (semi-voiced).
constexpr std::array<uint16_t, 20> kVoicedKatakana = {0x834B, 0x834D, 0x834F, 0x8351, 0x8353, 0x8355, 0x8357,
                                                      0x8359, 0x835B, 0x835D, 0x835F, 0x8361, 0x8364, 0x8366,
                                                      0x8368, 0x836F, 0x8372, 0x8375, 0x8378, 0x837B};
constexpr std::array<uint16_t, 5> kSemiVoicedKatakana = {0x8370, 0x8373, 0x8376, 0x8379, 0x837C};

// Half-width katakana 0xA6..0xDF as full-width; 0 where the character keeps its form (small ya,
// yu, yo, tsu, the long-vowel mark and n).
constexpr std::array<uint16_t, 0xE0 - 0xA6> kHalfKana = {
    0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0,      0,      0,      0,      0,      0x8341, 0x8343,
    0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B,
    0x838C, 0x838D, 0x838F, 0,      kVoicedMark, kSemiVoicedMark};

void Put(std::string& out, uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

bool Contains(const auto& table, uint16_t code) { return std::find(table.begin(), table.end(), code) != table.end(); }

// A full-width katakana, voiced ones split into their base and mark.
void PutKatakana(std::string& out, uint16_t code) {
  if (Contains(kVoicedKatakana, code)) {
    Put(out, static_cast<uint16_t>(code - 1));
    Put(out, kVoicedMark);
  } else if (Contains(kSemiVoicedKatakana, code)) {
    Put(out, static_cast<uint16_t>(code - 2));
    Put(out, kSemiVoicedMark);
  } else if (code == kKatakanaVu) {
    Put(out, kKatakanaU);
    Put(out, kVoicedMark);
  } else {
    Put(out, code);
  }
}

// CharConvTableFull: one double-byte character.
void ConvertFull(std::string& out, uint16_t code) {
  if (code >= kFirstHiragana && code <= kLastHiragana && !Contains(kKeptHiragana, code)) {
    uint16_t katakana = static_cast<uint16_t>(code - kFirstHiragana + kFirstKatakana);
    if (katakana >= kKatakanaGap) ++katakana;
    PutKatakana(out, katakana);
  } else if (code >= 0x8281 && code <= 0x829A) {  // full-width lower-case Latin
    Put(out, static_cast<uint16_t>(code - 0x21));
  } else if (code >= kFirstKatakana && code <= kKatakanaVu) {
    PutKatakana(out, code);
  } else {
    Put(out, code);
  }
}

// CharConvTableHalf: one single-byte character.
void ConvertHalf(std::string& out, uint8_t byte) {
  if (byte >= 0xA6 && byte <= 0xDF && kHalfKana[byte - 0xA6] != 0) {
    Put(out, kHalfKana[byte - 0xA6]);
  } else if (byte >= 'a' && byte <= 'z') {
    Put(out, static_cast<uint16_t>(0x8260 + (byte - 'a')));
  } else if (byte >= 'A' && byte <= 'Z') {
    Put(out, static_cast<uint16_t>(0x8260 + (byte - 'A')));
  } else if (byte >= '0' && byte <= '9') {
    Put(out, static_cast<uint16_t>(0x824F + (byte - '0')));
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

size_t CharLength(std::string_view text, size_t at) {
  return kvt::phone::IsAnsiLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

std::string uiConvertString(std::string_view text) {
  std::string out;
  uiConvertString(text, out);
  return out;
}

void uiConvertString(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharLength(text, i);
    if (length == 2) {
      ConvertFull(out, static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1])));
    } else {
      ConvertHalf(out, static_cast<uint8_t>(text[i]));
    }
    i += length;
  }
}

bool uiCompaString(std::string_view text, std::string_view keyword, int condition) {
  if (text.size() < keyword.size()) return false;
  if (condition != kQvtSearchContains) return text.substr(0, keyword.size()) == keyword;
  for (size_t i = 0; i + keyword.size() <= text.size(); i += CharLength(text, i)) {
    if (text.substr(i, keyword.size()) == keyword) return true;
  }
  return false;
}
