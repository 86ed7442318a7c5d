// Face names that stand for one another, by group: the table of the Ryobi font set (15 groups) and the
// table of the Heisei font set (7 of those groups).
#pragma once

#include <span>

namespace kvt::render {

using AliasGroup = std::span<const char16_t* const>;

std::span<const AliasGroup> AliasTableRyobi();
std::span<const AliasGroup> AliasTableHeisei();

}  // namespace kvt::render
