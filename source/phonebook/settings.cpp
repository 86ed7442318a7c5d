/*
 * Moves the user's settings between a Settings record and text values under three registry keys.
 * Numbers are stored as decimal text, and the keyword list as one text of lines ending in CR LF.
 * Reading starts from the defaults and replaces only what the registry holds, with valid flags
 * marking the groups that were found. Writing stores all the numbers in one call, while the
 * keyword list has its own call and a value name chosen by the caller.
 */
#include "phonebook/settings.h"

#include <array>
#include <cstring>
#include <string_view>

namespace kvt::phone {

namespace {

// The two list keys are built from this string during start-up, so it has to stay defined before
// them.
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
// The limit includes a stored terminating zero, so "1234567" just fits. The platform registry
// returns nothing for longer data, and the default then stays.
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
    // Unsigned arithmetic wraps at 2^32, so "4294967297" gives 1.
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

std::optional<uint32_t> ReadNumber(UserRegistry& registry, const std::string& key, const std::string& value,
                                   size_t maxBytes) {
  std::optional<std::string> data = registry.Read(key, value, maxBytes);
  // A missing value is kept apart from an unreadable one: the first leaves the default in place,
  // the second is taken as 0.
  if (!data) return std::nullopt;
  // A value stored with a terminating zero reads the same as one without.
  const size_t end = data->find('\0');
  return ParseDigits(std::string_view(*data).substr(0, end));
}

std::string WidthName(int n) { return "COLUMN_WIDTH" + std::to_string(n); }

// All widths or none: the record takes them only when every width was found.
template <size_t N>
std::optional<std::array<WORD, N>> ReadWidths(UserRegistry& registry, const std::string& key) {
  std::array<WORD, N> widths{};
  for (size_t i = 0; i < N; ++i) {
    // Value names count from 1, so index 0 reads COLUMN_WIDTH1.
    std::optional<uint32_t> width = ReadNumber(registry, key, WidthName(static_cast<int>(i + 1)), kWidthBytes);
    if (!width) return std::nullopt;
    // Only the low 16 bits are kept: 65546 becomes 10.
    widths[i] = static_cast<WORD>(*width);
  }
  return widths;
}

// The first line is the count and the following ones fill the slots in order. "2\r\nabc\r\nde\r\n"
// gives count 2 with "abc" and "de". Text after the last CR LF is ignored, as are lines beyond the
// tenth keyword.
void ParseKeywords(const std::string& text, KeyWordInfo& keywords) {
  size_t at = 0;
  size_t line = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2, ++line) {
    const std::string_view piece = std::string_view(text).substr(at, end - at);
    if (line == 0) {
      // The cap keeps the count within the slots: "12" is stored as 10. It is not compared with
      // the number of lines that follow.
      keywords.count = static_cast<WORD>(std::min<uint32_t>(ParseDigits(piece), kKeywordSlots));
    } else if (line <= kKeywordSlots) {
      char* slot = keywords.keywords[line - 1];
      // One byte is left for the final zero, so a longer keyword is cut.
      const size_t n = std::min(piece.size(), sizeof keywords.keywords[0] - 1);
      std::memcpy(slot, piece.data(), n);
      slot[n] = '\0';
    }
  }
}

std::string Decimal(uint32_t value) { return std::to_string(value); }

// Signed settings are written as non-negative numbers; taken by value, as they sit in packed records.
std::string NonNegativeDecimal(int32_t value) { return Decimal(value < 0 ? 0u : static_cast<uint32_t>(value)); }

}  // namespace

void ReadSettings(UserRegistry& registry, const std::string& keywordValue, Settings& s) {
  // This also resets fileName and the current search fields, which are not read from the registry,
  // so a caller must set them after this call.
  s = Settings{};
  if (auto v = ReadNumber(registry, kMainKey, kFuriganaTab, kFuriganaBytes)) s.furiganaTab = static_cast<int32_t>(*v);
  // If one of the five widths is missing, all keep their defaults and valid stays unset.
  if (auto widths = ReadWidths<5>(registry, kPhoneBookListKey)) {
    std::memcpy(s.phoneBookColumns.width, widths->data(), sizeof s.phoneBookColumns.width);
    s.phoneBookColumns.valid = 1;
  }
  // The sort item alone decides valid. An order found without an item still replaces the default
  // order.
  if (auto v = ReadNumber(registry, kPhoneBookListKey, kSortItem, kSortBytes)) {
    s.phoneBookSort.item = static_cast<INT>(*v);
    s.phoneBookSort.valid = 1;
  }
  if (auto v = ReadNumber(registry, kPhoneBookListKey, kSortOrder, kSortBytes)) s.phoneBookSort.order = static_cast<INT>(*v);
  if (auto widths = ReadWidths<3>(registry, kRecipientsListKey)) {
    std::memcpy(s.recipientColumns.width, widths->data(), sizeof s.recipientColumns.width);
    s.recipientColumns.valid = 1;
  }
  // As with sorting, the category sets valid and the option does not.
  if (auto v = ReadNumber(registry, kMainKey, kSearchCategory, kSearchBytes)) {
    s.searchInfo.category = static_cast<WORD>(*v);
    s.searchInfo.valid = 1;
  }
  if (auto v = ReadNumber(registry, kMainKey, kSearchOption, kSearchBytes)) s.searchInfo.option = static_cast<WORD>(*v);
  if (auto text = registry.Read(kMainKey, keywordValue, kKeywordListBytes)) ParseKeywords(*text, s.keywords);
}

bool WriteSettings(UserRegistry& registry, const Settings& s) {
  registry.Write(kMainKey, {{kFuriganaTab, NonNegativeDecimal(s.furiganaTab)}});
  std::vector<std::pair<std::string, std::string>> list;
  // Widths are written whether or not valid is set, so once all five are stored the next
  // ReadSettings finds them and marks them valid.
  for (int i = 0; i < 5; ++i) list.emplace_back(WidthName(i + 1), Decimal(s.phoneBookColumns.width[i]));
  list.emplace_back(kSortItem, NonNegativeDecimal(s.phoneBookSort.item));
  list.emplace_back(kSortOrder, NonNegativeDecimal(s.phoneBookSort.order));
  registry.Write(kPhoneBookListKey, list);
  list.clear();
  for (int i = 0; i < 3; ++i) list.emplace_back(WidthName(i + 1), Decimal(s.recipientColumns.width[i]));
  registry.Write(kRecipientsListKey, list);
  // Only this last result is returned; the outcome of the earlier writes does not reach the
  // caller.
  return registry.Write(kMainKey, {{kSearchCategory, Decimal(s.searchInfo.category)},
                                   {kSearchOption, Decimal(s.searchInfo.option)}});
}

// Writes the form ParseKeywords reads: the count line, then one line per keyword. The count is
// capped at 10 so that the loop stays inside the slots.
bool WriteKeywords(UserRegistry& registry, const std::string& keywordValue, const Settings& s) {
  const size_t count = std::min<size_t>(WORD{s.keywords.count}, kKeywordSlots);
  std::string text = Decimal(count) + "\r\n";
  for (size_t i = 0; i < count; ++i) {
    // The length is bounded by the slot size, so a slot without a final zero is not read past its
    // end.
    text.append(s.keywords.keywords[i], strnlen(s.keywords.keywords[i], sizeof s.keywords.keywords[i] - 1));
    text += "\r\n";
  }
  return registry.Write(kMainKey, {{keywordValue, text}});
}

}  // namespace kvt::phone
