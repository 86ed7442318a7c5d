// Shift-JIS byte rules of the phone book: the lead and trail byte ranges, the kana row of a reading
// and the trimming of a text that was cut inside a double-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvt::phone {

// Lead bytes of code page 932, as the active code page's lead-byte test of the target system answers.
bool IsAnsiLeadByte(uint8_t b);

// The narrower ranges the cleaning and the CSV writer scan with.
bool IsScanLeadByte(uint8_t b);
bool IsScanTrailByte(uint8_t b);

// Kana row 1..10 (a, ka, sa, ta, na, ha, ma, ya, ra, wa) of a reading's first character, 11 for other.
uint8_t KanaRowOf(std::string_view reading);

// Drops the last byte when the text ends on a lead byte that has no valid trail byte after it.
void DropDanglingLeadByte(std::string& text);

// The cleaning a compaction gives to the company text: dangling lead byte, then the 81-byte cuts.
void CleanCompanyText(std::string& text);

constexpr uint8_t kKanaRowOther = 11;

}  // namespace kvt::phone
