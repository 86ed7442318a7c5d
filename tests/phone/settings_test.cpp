// The user's list and search settings: defaults, partial registry contents, the keyword list.
#include <cstring>

#include "phone_harness.h"

namespace phone_test {
namespace {

// Three registry keys hold these settings. The main key has the furigana tab, the search values
// and the keyword list, and its two subkeys hold the phone-book widths with the sort values and
// the recipients' widths.
const std::string kMain = "SOFTWARE\\Talvo Brennic\\QV Printer Driver Data\\Telvane";
const std::string kList = kMain + "\\PhonebookList";
const std::string kRecipients = kMain + "\\RecipientsList";

class SettingsTest : public PhoneTest {};

TEST_F(SettingsTest, EmptyRegistryGivesTheDefaults) {
  // The second argument names the value under the main key that holds the keyword list.
  TL_ReadFaxFileInfo(utl, "Keywords");
  // The condition starts at 9 because its default is 0: a getter that wrote nothing would
  // otherwise pass unnoticed.
  WORD item = 0, keyword = 0, condition = 9;
  INT furigana = 0;
  TL_IniInfoGetCurrSrchItem(utl, &item);
  TL_IniInfoGetCurrSrchKeyWord(utl, &keyword);
  TL_IniInfoGetCurrSrchCondition(utl, &condition);
  TL_IniInfoGetFuriganaTab(utl, &furigana);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(keyword, 11);
  EXPECT_EQ(condition, 0);
  EXPECT_EQ(furigana, 1);
  // A zero valid flag does not mean untouched fields: item and order still carry their defaults, 2
  // and 1.
  PhoneBookSort sort{};
  TL_IniInfoGetPhoneBookSort(utl, &sort);
  EXPECT_EQ(sort.valid, 0);
  EXPECT_EQ(sort.item, 2);
  EXPECT_EQ(sort.order, 1);
  SearchInfo search{};
  TL_IniInfoGetSearchInfo(utl, &search);
  EXPECT_EQ(search.valid, 0);
  EXPECT_EQ(search.category, 1);
  PhoneBookColumn columns{};
  TL_IniInfoGetPhoneBookColumn(utl, &columns);
  EXPECT_EQ(columns.valid, 0);
  KeyWordInfo keywords{};
  keywords.count = 7;
  TL_IniInfoGetKeyWordInfo(utl, &keywords);
  EXPECT_EQ(keywords.count, 0);
  char name[MAX_PATH];
  std::memset(name, 'x', sizeof name);
  TL_IniInfoGetFileName(utl, name);
  EXPECT_STREQ(name, "");
  // Reading must not store the defaults, so the registry is as empty as before.
  EXPECT_TRUE(registry.values.empty());
}

TEST_F(SettingsTest, PartialValuesTakeWhatIsThere) {
  // COLUMN_WIDTH4 and SORT_ITEM are left out on purpose, and the last keyword has no line end
  // after it.
  registry.values = {
      {kList + "\\COLUMN_WIDTH1", "10"},   {kList + "\\COLUMN_WIDTH2", "20"}, {kList + "\\COLUMN_WIDTH3", "30"},
      {kList + "\\COLUMN_WIDTH5", "50"},   {kList + "\\SORT_ORDER", "0"},     {kMain + "\\FuriganaTab", "1a"},
      {kRecipients + "\\COLUMN_WIDTH1", "1"}, {kRecipients + "\\COLUMN_WIDTH2", "2"},
      {kRecipients + "\\COLUMN_WIDTH3", "3"}, {kMain + "\\SearchCategory", "4"},
      {kMain + "\\Words", std::string("2\r\nabc\r\nde")},
  };
  TL_ReadFaxFileInfo(utl, "Words");
  PhoneBookColumn columns{};
  TL_IniInfoGetPhoneBookColumn(utl, &columns);
  EXPECT_EQ(columns.valid, 0);
  // The widths count only as a full set: with the fourth absent, even the stored 10 of the first
  // is not handed out.
  EXPECT_EQ(columns.width[0], 0);
  PhoneBookSort sort{};
  TL_IniInfoGetPhoneBookSort(utl, &sort);
  EXPECT_EQ(sort.valid, 0);
  // Sort values are taken one by one, unlike the widths: the stored order 0 replaces the default
  // 1, while the absent item stays at 2 and keeps valid at 0.
  EXPECT_EQ(sort.item, 2);
  EXPECT_EQ(sort.order, 0);
  INT furigana = 5;
  TL_IniInfoGetFuriganaTab(utl, &furigana);
  // "1a" is present but not a plain number. It reads as 0, not as the default 1, which is for a
  // value that is absent or too long.
  EXPECT_EQ(furigana, 0);
  RecipentsColumn recipients{};
  TL_IniInfoGetRecipentsColumn(utl, &recipients);
  EXPECT_EQ(recipients.valid, 1);
  EXPECT_EQ(recipients.width[2], 3);
  SearchInfo search{};
  TL_IniInfoGetSearchInfo(utl, &search);
  // The category alone makes the search settings valid; the absent option reads as 0.
  EXPECT_EQ(search.valid, 1);
  EXPECT_EQ(search.category, 4);
  EXPECT_EQ(search.option, 0);
  KeyWordInfo keywords{};
  TL_IniInfoGetKeyWordInfo(utl, &keywords);
  // The count comes from the first line of the text, not from the keywords found. "de" lacks its
  // closing line end, so the second slot is counted but stays empty.
  EXPECT_EQ(keywords.count, 2);
  EXPECT_STREQ(keywords.keywords[0], "abc");
  EXPECT_STREQ(keywords.keywords[1], "");
}

// Each number is read with a buffer of its own size (4 bytes for the furigana tab, 8 for the search
// values, 12 for the sort values, 128 for the widths) and the keyword list with 822 bytes: a value
// that fills its buffer is taken, one a byte longer leaves the default.
TEST_F(SettingsTest, EachValueIsReadUpToItsBufferSize) {
  // Leading zeros stretch a number to an exact length without changing it: padded("7", 4) is
  // "0007" and padded("7", 5) is "00007". The length must not be less than that of the digits, or
  // the subtraction wraps.
  const auto padded = [](const char* digits, size_t bytes) {
    return std::string(bytes - std::strlen(digits), '0') + digits;
  };
  for (const size_t over : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(over);
    // Assigning the whole map drops the values of the pass before. The keyword text starts with 8
    // bytes of count, keyword and line ends, so the filler brings it to 822 bytes, or to 823 in
    // the second pass.
    registry.values = {
        {kMain + "\\FuriganaTab", padded("7", 4 + over)},
        {kMain + "\\SearchCategory", padded("4", 8 + over)},
        {kList + "\\SORT_ITEM", padded("3", 12 + over)},
        {kMain + "\\Words", "1\r\nabc\r\n" + std::string(822 - 8 + over, 'x')},
    };
    for (int n = 1; n <= 5; ++n) registry.values[kList + "\\COLUMN_WIDTH" + std::to_string(n)] = padded("5", 128 + over);
    TL_ReadFaxFileInfo(utl, "Words");
    INT furigana = 0;
    TL_IniInfoGetFuriganaTab(utl, &furigana);
    // Each expectation pairs the stored number with the default, and the two differ, so a value
    // cut to fit the buffer could not pass for either outcome by chance.
    EXPECT_EQ(furigana, over == 0 ? 7 : 1);
    SearchInfo search{};
    TL_IniInfoGetSearchInfo(utl, &search);
    EXPECT_EQ(search.category, over == 0 ? 4 : 1);
    PhoneBookSort sort{};
    TL_IniInfoGetPhoneBookSort(utl, &sort);
    EXPECT_EQ(sort.item, over == 0 ? 3 : 2);
    PhoneBookColumn columns{};
    TL_IniInfoGetPhoneBookColumn(utl, &columns);
    EXPECT_EQ(columns.valid, over == 0 ? 1 : 0);
    EXPECT_EQ(columns.width[4], over == 0 ? 5 : 0);
    KeyWordInfo keywords{};
    TL_IniInfoGetKeyWordInfo(utl, &keywords);
    EXPECT_EQ(keywords.count, over == 0 ? 1 : 0);
  }
}

TEST_F(SettingsTest, TheKeywordListHoldsTenKeywords) {
  // The text announces eleven keywords and supplies them all, one more than the table has room
  // for.
  std::string text = "11\r\n";
  text += std::string(82, 'a') + "\r\n";  // a keyword holds 81 bytes
  for (int i = 2; i <= 11; ++i) text += "k" + std::to_string(i) + "\r\n";
  registry.values = {{kMain + "\\Words", text}};
  TL_ReadFaxFileInfo(utl, "Words");
  KeyWordInfo keywords{};
  TL_IniInfoGetKeyWordInfo(utl, &keywords);
  EXPECT_EQ(keywords.count, 10);
  // The 82nd byte of the first keyword is dropped and does not spill into the next slot. The tenth
  // slot therefore holds k10, and k11 is left out.
  EXPECT_EQ(std::string(keywords.keywords[0]), std::string(81, 'a'));
  EXPECT_STREQ(keywords.keywords[9], "k10");
}

TEST_F(SettingsTest, WrittenSettingsReadBack) {
  // 65535 is the largest width that 16 bits can hold, so it shows that nothing is lost or turned
  // negative on the way through decimal text.
  PhoneBookColumn columns{1, {11, 22, 33, 44, 65535}};
  TL_IniInfoSetPhoneBookColumn(utl, &columns);
  PhoneBookSort sort{1, 3, 0};
  TL_IniInfoSetPhoneBookSort(utl, &sort);
  SearchInfo search{1, 2, 7};
  TL_IniInfoSetSearchInfo(utl, &search);
  TL_IniInfoSetFuriganaTab(utl, 0);
  KeyWordInfo keywords{};
  keywords.count = 2;
  // The first keyword starts with bytes that are not plain ASCII, 0x83 being a lead byte in code
  // page 932; they must reach the registry unchanged. The second has the full 81 bytes, and its
  // closing zero comes from the cleared struct.
  std::strcpy(keywords.keywords[0], "\x83\x41kw");
  std::memset(keywords.keywords[1], 'k', 81);
  TL_IniInfoSetKeyWordInfo(utl, &keywords);
  EXPECT_EQ(TL_WriteFaxFileInfo(utl, nullptr), 1);
  // The keyword list has a write call of its own, which takes the value name just as the read
  // does.
  EXPECT_EQ(TL_WriteKeyWordInfo(utl, "Words"), 1);
  EXPECT_EQ(registry.values[kList + "\\COLUMN_WIDTH5"], "65535");
  EXPECT_EQ(registry.values[kMain + "\\FuriganaTab"], "0");
  // A line end follows the last keyword too. The reader needs it, since it leaves an unterminated
  // keyword empty.
  EXPECT_EQ(registry.values[kMain + "\\Words"], "2\r\n\x83\x41kw\r\n" + std::string(81, 'k') + "\r\n");

  // A second object on the same registry has none of the first one's memory, so what it returns
  // must have gone through the stored values.
  FaxUtl* other = kvt::phone::CreateFaxUtl(*files, registry);
  TL_ReadFaxFileInfo(other, "Words");
  PhoneBookColumn columnsBack{};
  TL_IniInfoGetPhoneBookColumn(other, &columnsBack);
  EXPECT_EQ(0, std::memcmp(&columnsBack, &columns, sizeof columns));
  PhoneBookSort sortBack{};
  TL_IniInfoGetPhoneBookSort(other, &sortBack);
  EXPECT_EQ(0, std::memcmp(&sortBack, &sort, sizeof sort));
  SearchInfo searchBack{};
  TL_IniInfoGetSearchInfo(other, &searchBack);
  EXPECT_EQ(0, std::memcmp(&searchBack, &search, sizeof search));
  KeyWordInfo keywordsBack{};
  TL_IniInfoGetKeyWordInfo(other, &keywordsBack);
  // Comparing whole structs also covers the valid flags and the unused keyword slots, which is why
  // both sides start out zeroed.
  EXPECT_EQ(0, std::memcmp(&keywordsBack, &keywords, sizeof keywords));
  TL_DestroyFaxUtl(other);

  // With the main key read-only, both write calls must report failure by returning 0.
  registry.readOnlyKeys = {kMain};
  EXPECT_EQ(TL_WriteFaxFileInfo(utl, nullptr), 0);
  EXPECT_EQ(TL_WriteKeyWordInfo(utl, "Words"), 0);
}

}  // namespace
}  // namespace phone_test
