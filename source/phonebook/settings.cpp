#include "phonebook/settings.h"

#include <cstring>
#include <string_view>

namespace kvt::phone {

namespace {

const std::string kMainKey = "SOFTWARE\\Talvo Brennic\\QV Printer Driver Data\\Telvane";
const std::string kPhoneBookListKey = kMainKey + "\\PhonebookList";
const std::string kRecipientsListKey = kMainKey + "\\RecipientsList";

constexpr char kFuriganaTab[] = "FuriganaTab";
constexpr char kSearchCategory[] = "SearchCategory";
constexpr char kSearchOption[] = "SearchOption";
constexpr char kSortItem[] = "SORT_ITEM";
constexpr char kSortOrder[] = "SORT_ORDER";

// Largest data each kind of number is read with.
constexpr size_t kFuriganaBytes = 4;
constexpr size_t kSearchBytes = 8;
constexpr size_t kSortBytes = 12;
constexpr size_t kWidthBytes = 128;
constexpr size_t kKeywordListBytes = sizeof(KeyWordInfo);
constexpr size_t kKeywordSlots = 10;

// Decimal digits; an empty text or any other character gives 0.
uint32_t ParseDigits(std::string_view text) {
  uint32_t value = 0;
  if (text.empty()) return 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

std::optional<uint32_t> ReadNumber(UserRegistry& registry, const std::string& key, const std::string& value,
                                   size_t maxBytes) {
  std::optional<std::string> data = registry.Read(key, value, maxBytes);
  if (!data) return std::nullopt;
  // A value stored with a terminating zero reads the same as one without.
  const size_t end = data->find('\0');
  return ParseDigits(std::string_view(*data).substr(0, end));
}

std::string WidthName(int n) { return "COLUMN_WIDTH" + std::to_string(n); }

// All widths or none: the record is valid only when every width was found.
template <size_t N>
void ReadWidths(UserRegistry& registry, const std::string& key, WORD (&widths)[N], INT& valid) {
  WORD read[N];
  for (size_t i = 0; i < N; ++i) {
    std::optional<uint32_t> width = ReadNumber(registry, key, WidthName(static_cast<int>(i + 1)), kWidthBytes);
    if (!width) return;
    read[i] = static_cast<WORD>(*width);
  }
  std::memcpy(widths, read, sizeof read);
  valid = 1;
}

void ParseKeywords(const std::string& text, KeyWordInfo& keywords) {
  size_t at = 0;
  size_t line = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2, ++line) {
    const std::string_view piece = std::string_view(text).substr(at, end - at);
    if (line == 0) {
      keywords.count = static_cast<WORD>(std::min<uint32_t>(ParseDigits(piece), kKeywordSlots));
    } else if (line <= kKeywordSlots) {
      char* slot = keywords.keywords[line - 1];
      const size_t n = std::min(piece.size(), sizeof keywords.keywords[0] - 1);
      std::memcpy(slot, piece.data(), n);
      slot[n] = '\0';
    }
  }
}

std::string Decimal(uint32_t value) { return std::to_string(value); }

}  // namespace

void ReadSettings(UserRegistry& registry, const std::string& keywordValue, Settings& s) {
  s = Settings{};
  if (auto v = ReadNumber(registry, kMainKey, kFuriganaTab, kFuriganaBytes)) s.furiganaTab = static_cast<int32_t>(*v);
  ReadWidths(registry, kPhoneBookListKey, s.phoneBookColumns.width, s.phoneBookColumns.valid);
  if (auto v = ReadNumber(registry, kPhoneBookListKey, kSortItem, kSortBytes)) {
    s.phoneBookSort.item = static_cast<INT>(*v);
    s.phoneBookSort.valid = 1;
  }
  if (auto v = ReadNumber(registry, kPhoneBookListKey, kSortOrder, kSortBytes)) s.phoneBookSort.order = static_cast<INT>(*v);
  ReadWidths(registry, kRecipientsListKey, s.recipientColumns.width, s.recipientColumns.valid);
  if (auto v = ReadNumber(registry, kMainKey, kSearchCategory, kSearchBytes)) {
    s.searchInfo.category = static_cast<WORD>(*v);
    s.searchInfo.valid = 1;
  }
  if (auto v = ReadNumber(registry, kMainKey, kSearchOption, kSearchBytes)) s.searchInfo.option = static_cast<WORD>(*v);
  if (auto text = registry.Read(kMainKey, keywordValue, kKeywordListBytes)) ParseKeywords(*text, s.keywords);
}

bool WriteSettings(UserRegistry& registry, const Settings& s) {
  registry.Write(kMainKey, {{kFuriganaTab, Decimal(static_cast<uint32_t>(std::max(s.furiganaTab, 0)))}});
  std::vector<std::pair<std::string, std::string>> list;
  for (int i = 0; i < 5; ++i) list.emplace_back(WidthName(i + 1), Decimal(s.phoneBookColumns.width[i]));
  list.emplace_back(kSortItem, Decimal(static_cast<uint32_t>(std::max(s.phoneBookSort.item, 0))));
  list.emplace_back(kSortOrder, Decimal(static_cast<uint32_t>(std::max(s.phoneBookSort.order, 0))));
  registry.Write(kPhoneBookListKey, list);
  list.clear();
  for (int i = 0; i < 3; ++i) list.emplace_back(WidthName(i + 1), Decimal(s.recipientColumns.width[i]));
  registry.Write(kRecipientsListKey, list);
  return registry.Write(kMainKey, {{kSearchCategory, Decimal(s.searchInfo.category)},
                                   {kSearchOption, Decimal(s.searchInfo.option)}});
}

bool WriteKeywords(UserRegistry& registry, const std::string& keywordValue, const Settings& s) {
  const size_t count = std::min<size_t>(s.keywords.count, kKeywordSlots);
  std::string text = Decimal(count) + "\r\n";
  for (size_t i = 0; i < count; ++i) {
    text.append(s.keywords.keywords[i], strnlen(s.keywords.keywords[i], sizeof s.keywords.keywords[i] - 1));
    text += "\r\n";
  }
  return registry.Write(kMainKey, {{keywordValue, text}});
}

}  // namespace kvt::phone
