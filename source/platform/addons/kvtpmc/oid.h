// Object identifiers as arc lists, and their dotted text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvtpmc {

using Oid = std::vector<uint32_t>;

// Longest OID the library sends or accepts (SNMP allows 128 arcs).
inline constexpr size_t kMaxOidArcs = 128;

// "1.3.6.1.2.1.1.2" (an optional leading dot) to arcs; nullopt for anything else.
std::optional<Oid> ParseOid(std::string_view text);
std::string FormatOid(const Oid& oid);
// True when oid lies strictly below prefix.
bool IsBelow(const Oid& oid, const Oid& prefix);

}  // namespace kvtpmc
