/*
 * Makes a module's resources searchable by type, name and language. Names get the same
 * upper-casing when stored and when looked up, so keys can be compared exactly. The table leaves
 * its entries in stored order and sorts a list of positions instead; a search narrows that list to
 * the equal keys and then chooses a language among them. Find returns pointers into the table,
 * valid while its entries stay in place.
 */
#include "platform/res/resource_index.h"

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <utility>

namespace kvt::res {

std::u16string UpperName(std::u16string name) {
  for (char16_t& ch : name) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  }
  return name;
}

ResourceKey ResourceKey::FromArgument(LPCWSTR argument) {
  if (IS_INTRESOURCE(argument)) return FromId(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(argument)));
  std::u16string text(argument);
  if (text.size() > 1 && text[0] == u'#') {
    DWORD value = 0;
    bool digits = true;
    for (size_t i = 1; i < text.size() && digits; ++i) {
      digits = text[i] >= u'0' && text[i] <= u'9';
      value = value * 10 + (text[i] - u'0');
      // Checked after each digit, so a long number stops before it can overflow value. "#123"
      // becomes id 123, while "#70000" and "#12a" stay names.
      if (value > 0xFFFF) digits = false;
    }
    if (digits) return FromId(static_cast<WORD>(value));
  }
  return ResourceKey{0, UpperName(std::move(text))};
}

namespace {

// The key that orders an index: type, then name.
struct TypeAndName {
  // References only: the keys must outlive the comparison this object is made for.
  const ResourceKey& type;
  const ResourceKey& name;
  bool operator<(const TypeAndName& other) const { return type == other.type ? name < other.name : type < other.type; }
};

}  // namespace

ResourceTable::ResourceTable(std::vector<ResourceEntry> entries) : entries_(std::move(entries)) {
  byKey_.resize(entries_.size());
  std::iota(byKey_.begin(), byKey_.end(), size_t{0});
  // Equal keys keep their stored order, which the language choice depends on.
  std::stable_sort(byKey_.begin(), byKey_.end(), [this](size_t a, size_t b) {
    return TypeAndName{entries_[a].type, entries_[a].name} < TypeAndName{entries_[b].type, entries_[b].name};
  });
}

bool ResourceTable::HasType(const ResourceKey& type) const {
  // The index is sorted by type first, so a search by type alone is valid on it.
  const auto at = std::lower_bound(byKey_.begin(), byKey_.end(), type,
                                   [this](size_t position, const ResourceKey& key) { return entries_[position].type < key; });
  return at != byKey_.end() && entries_[*at].type == type;
}

const ResourceEntry* ResourceTable::Find(const ResourceKey& type, const ResourceKey& name, WORD language) const {
  // equal_range compares a position with the searched key in both orders, so this turns either
  // side into a TypeAndName.
  const auto keyOf = [this](const auto& side) {
    if constexpr (std::is_same_v<std::decay_t<decltype(side)>, TypeAndName>) {
      return side;
    } else {
      return TypeAndName{entries_[side].type, entries_[side].name};
    }
  };
  const auto [first, last] = std::equal_range(byKey_.begin(), byKey_.end(), TypeAndName{type, name},
                                              [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
  if (first == last) return nullptr;
  const ResourceEntry* neutral = nullptr;
  const ResourceEntry* exact = nullptr;
  const ResourceEntry* primary = nullptr;
  // The low 10 bits are the primary language: 0x0407 gives 0x0007, used when no entry has 0x0407
  // itself.
  const WORD primaryNeutral = static_cast<WORD>(language & 0x3FF);
  for (auto at = first; at != last; ++at) {
    const ResourceEntry& entry = entries_[*at];
    if (entry.language == 0 && neutral == nullptr) neutral = &entry;
    if (language != 0 && entry.language == language && exact == nullptr) exact = &entry;
    if (language != 0 && entry.language == primaryNeutral && primary == nullptr) primary = &entry;
  }
  if (language == 0) return neutral != nullptr ? neutral : &entries_[*first];
  if (exact != nullptr) return exact;
  if (primary != nullptr) return primary;
  // May be null: the name exists, but in none of the languages tried.
  return neutral;
}

}  // namespace kvt::res
