/*
 * Converts dotted OID text to arcs and back, and tests whether one OID lies under another. Parsing
 * consumes the text from the front, one arc and one dot per round.
 */
#include "platform/addons/kvtpmc/oid.h"

#include <algorithm>

namespace kvtpmc {

std::optional<Oid> ParseOid(std::string_view text) {
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  Oid oid;
  while (!text.empty()) {
    uint64_t arc = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      arc = arc * 10 + static_cast<uint64_t>(text[digits] - '0');
      // Checked after each digit, so the 64-bit sum cannot wrap however long the number is.
      if (arc > UINT32_MAX) return std::nullopt;
      ++digits;
    }
    if (digits == 0 || oid.size() == kMaxOidArcs) return std::nullopt;
    oid.push_back(static_cast<uint32_t>(arc));
    text.remove_prefix(digits);
    if (text.empty()) break;
    // Refuses a trailing dot as in "1.3."; "1..3" fails in the next round for want of digits.
    if (text.front() != '.' || text.size() == 1) return std::nullopt;
    text.remove_prefix(1);
  }
  // BER needs two arcs, the first 0..2 and the second below 40 unless the first is 2.
  if (oid.size() < 2 || oid[0] > 2 || (oid[0] < 2 && oid[1] >= 40)) return std::nullopt;
  return oid;
}

std::string FormatOid(const Oid& oid) {
  std::string text;
  for (size_t i = 0; i < oid.size(); ++i) {
    if (i) text += '.';
    text += std::to_string(oid[i]);
  }
  return text;
}

bool IsBelow(const Oid& oid, const Oid& prefix) {
  // The size test comes first, so equal never reads past oid, and an OID is not below itself.
  return oid.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

}  // namespace kvtpmc
