/*
 * Converts between code page 932 and UTF-16 with iconv, one function for each direction.
 * Cp932Characters tries candidate codes in ascending order, passes each to ToUnicode on one shared
 * descriptor and keeps those that give a character. Cp932CodeOf opens and closes its own
 * descriptor on each call.
 */
#include "cp932_chars.h"

#include <iconv.h>

namespace kfmgen {
namespace {

// The UTF-16 character of one Shift-JIS code, or 0 when code page 932 has none.
char16_t ToUnicode(iconv_t cd, uint16_t code) {
  char in[2];
  size_t inLeft = 0;
  if (code > 0xFF) in[0] = static_cast<char>(code >> 8), in[1] = static_cast<char>(code), inLeft = 2;
  else in[0] = static_cast<char>(code), inLeft = 1;
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  size_t outLeft = sizeof out;
  // Puts the shared descriptor back in its initial state, so that a code that failed before cannot
  // affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Exactly two bytes must come out: a code that gives more than one UTF-16 unit counts as having
  // none.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || sizeof out - outLeft != 2) return 0;
  return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
}

}  // namespace

uint16_t Cp932CodeOf(char16_t c) {
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = sizeof in, outLeft = sizeof out;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  const size_t n = sizeof out - outLeft;
  if (!ok || n == 0 || n > 2) return 0;
  // The lead byte comes first, so 0x82 0xA0 becomes 0x82A0.
  return n == 1 ? static_cast<uint8_t>(out[0]) : static_cast<uint16_t>(static_cast<uint8_t>(out[0]) << 8 | static_cast<uint8_t>(out[1]));
}

std::vector<Cp932Char> Cp932Characters() {
  std::vector<Cp932Char> chars;
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return chars;
  auto add = [&](uint16_t code) {
    const char16_t c = ToUnicode(cd, code);
    if (c != 0) chars.push_back({code, c});
  };
  for (uint16_t b = 0x20; b <= 0x7E; ++b) add(b);
  for (uint16_t b = 0xA1; b <= 0xDF; ++b) add(b);
  for (uint16_t lead = 0x81; lead <= 0xFC; ++lead) {
    // Leads 0xA0 to 0xDF are passed over because they are not double-byte leads.
    if ((lead > 0x9F && lead < 0xE0) || (lead >= 0xF0 && lead <= 0xF9)) continue;  // no user-defined area
    for (uint16_t trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) add(static_cast<uint16_t>(lead << 8 | trail));
  }
  iconv_close(cd);
  return chars;
}

}  // namespace kfmgen
