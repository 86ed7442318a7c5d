/*
 * Works on Shift-JIS text byte by byte, using fixed ranges. One part finds the kana row of a
 * reading from its first character, choosing a table by lead byte. The other trims text that was
 * cut in the middle of a double-byte character. The functions keep no state, and the trimming ones
 * change the caller's string in place.
 */
#include "phonebook/telfile/sjis.h"

#include <array>

namespace kvt::phone {

namespace {

// One row of the kana table: second bytes first..last of one lead byte (or single bytes) give row.
struct KanaRange {
  uint8_t first;
  uint8_t last;
  uint8_t row;
};

// Second bytes after lead byte 0x82, both ends included. For example, 0x82 0xA9 falls in the
// second range and gives row 2.
constexpr std::array kHiragana{
    KanaRange{0x9F, 0xA8, 1}, KanaRange{0xA9, 0xB2, 2}, KanaRange{0xB3, 0xBC, 3}, KanaRange{0xBD, 0xC7, 4},
    KanaRange{0xC8, 0xCC, 5}, KanaRange{0xCD, 0xDB, 6}, KanaRange{0xDC, 0xE0, 7}, KanaRange{0xE1, 0xE6, 8},
    KanaRange{0xE7, 0xEB, 9}, KanaRange{0xEC, 0xF1, 10},
};

constexpr std::array kKatakana{
    KanaRange{0x40, 0x49, 1}, KanaRange{0x4A, 0x53, 2}, KanaRange{0x54, 0x5D, 3}, KanaRange{0x5E, 0x68, 4},
    KanaRange{0x69, 0x6D, 5}, KanaRange{0x6E, 0x7C, 6}, KanaRange{0x7D, 0x82, 7}, KanaRange{0x83, 0x88, 8},
    KanaRange{0x89, 0x8D, 9}, KanaRange{0x8E, 0x93, 10},
};

// Single-byte kana. The small forms lie apart from the full ones, so several rows have two ranges;
// none overlap, so their order does not matter.
constexpr std::array kHalfWidth{
    KanaRange{0xA6, 0xA6, 10}, KanaRange{0xB0, 0xB0, 10}, KanaRange{0xA7, 0xAB, 1},  KanaRange{0xAC, 0xAE, 8},
    KanaRange{0xAF, 0xAF, 4},  KanaRange{0xB1, 0xB5, 1},  KanaRange{0xB6, 0xBA, 2},  KanaRange{0xBB, 0xBF, 3},
    KanaRange{0xC0, 0xC4, 4},  KanaRange{0xC5, 0xC9, 5},  KanaRange{0xCA, 0xCE, 6},  KanaRange{0xCF, 0xD3, 7},
    KanaRange{0xD4, 0xD6, 8},  KanaRange{0xD7, 0xDB, 9},  KanaRange{0xDC, 0xDD, 10},
};

template <size_t N>
uint8_t RowIn(const std::array<KanaRange, N>& table, uint8_t b) {
  for (const KanaRange& r : table) {
    if (b >= r.first && b <= r.last) return r.row;
  }
  return kKanaRowOther;
}

constexpr uint8_t kLongVowelLead = 0x81;
constexpr uint8_t kLongVowelTrail = 0x5B;
constexpr uint8_t kHiraganaLead = 0x82;
constexpr uint8_t kKatakanaLead = 0x83;

}  // namespace

bool IsAnsiLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes 0xF0 to 0xFC are lead bytes for IsAnsiLeadByte but not here, so the two tests are not
// interchangeable.
bool IsScanLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

bool IsScanTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

uint8_t KanaRowOf(std::string_view reading) {
  if (reading.empty()) return kKanaRowOther;
  const auto first = static_cast<uint8_t>(reading[0]);
  // Half-width kana are not lead bytes and are looked up directly. Other single bytes match no
  // range, so "A" gives 11.
  if (!IsAnsiLeadByte(first)) return RowIn(kHalfWidth, first);
  if (reading.size() < 2) return kKanaRowOther;
  const auto second = static_cast<uint8_t>(reading[1]);
  // The full-width long vowel mark gets row 10, like its half-width form 0xB0.
  if (first == kLongVowelLead && second == kLongVowelTrail) return 10;
  if (first == kHiraganaLead) return RowIn(kHiragana, second);
  if (first == kKatakanaLead) return RowIn(kKatakana, second);
  return kKanaRowOther;
}

// Scans from the start because a trail byte can have a lead byte's value. In 0x82 0x83 the last
// byte completes a character and stays; in 0x82 0xA9 0x83 it stands alone and is dropped.
void DropDanglingLeadByte(std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (!IsScanLeadByte(static_cast<uint8_t>(text[i]))) {
      ++i;
    } else if (i + 1 == text.size()) {
      text.pop_back();
      return;
    } else {
      // After an invalid trail byte only the lead is skipped, so the next byte is judged afresh.
      i += IsScanTrailByte(static_cast<uint8_t>(text[i + 1])) ? 2 : 1;
    }
  }
}

void CleanCompanyText(std::string& text) {
  // Runs first because it can change the length tested below: 82 bytes with a dangling lead become
  // 81 and qualify, while 81 become 80 and do not.
  DropDanglingLeadByte(text);
  constexpr size_t kOverlong = 81;
  // Only a text of exactly 81 bytes with a lead-range byte at index 39 is cut. It ends at 79
  // bytes, or at 78 when the byte at index 78 is also in the lead range.
  if (text.size() == kOverlong && IsScanLeadByte(static_cast<uint8_t>(text[39]))) {
    text.resize(79);
    if (IsScanLeadByte(static_cast<uint8_t>(text[78]))) text.resize(78);
  }
}

}  // namespace kvt::phone
