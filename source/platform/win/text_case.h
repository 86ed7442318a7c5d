// Case-insensitive comparison of UTF-16 names, as the registry and the profile files compare them:
// code unit by code unit after upper-casing (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and
// the full-width Latin letters).
#pragma once

#include <string_view>

namespace kvt::text {

char16_t ToUpper(char16_t c);

// <0, 0 or >0 as a sorts before, equals or sorts after b.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

inline bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Ordering for sorted containers keyed by names.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return CompareNoCase(a, b) < 0; }
};

}  // namespace kvt::text
