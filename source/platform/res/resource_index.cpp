#include "platform/res/resource_index.h"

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
      if (value > 0xFFFF) digits = false;
    }
    if (digits) return FromId(static_cast<WORD>(value));
  }
  return ResourceKey{0, UpperName(std::move(text))};
}

bool HasType(const std::vector<ResourceEntry>& entries, const ResourceKey& type) {
  for (const ResourceEntry& entry : entries) {
    if (entry.type == type) return true;
  }
  return false;
}

const ResourceEntry* FindEntry(const std::vector<ResourceEntry>& entries, const ResourceKey& type,
                               const ResourceKey& name, WORD language) {
  const ResourceEntry* first = nullptr;
  const ResourceEntry* neutral = nullptr;
  const ResourceEntry* exact = nullptr;
  const ResourceEntry* primary = nullptr;
  const WORD primaryNeutral = static_cast<WORD>(language & 0x3FF);
  for (const ResourceEntry& entry : entries) {
    if (!(entry.type == type) || !(entry.name == name)) continue;
    if (first == nullptr) first = &entry;
    if (entry.language == 0 && neutral == nullptr) neutral = &entry;
    if (language != 0 && entry.language == language && exact == nullptr) exact = &entry;
    if (language != 0 && entry.language == primaryNeutral && primary == nullptr) primary = &entry;
  }
  if (language == 0) return neutral != nullptr ? neutral : first;
  if (exact != nullptr) return exact;
  if (primary != nullptr) return primary;
  return neutral;
}

}  // namespace kvt::res
