// The phone-book search's reading of a book, its tabs and search, and the conversion of an entry
// into a recipient, over books laid out byte by byte (the hostile ones) in the sandbox's code page 932.
#include "fax/qvt_address_list.h"
#include "fax/qvt_search_text.h"
#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"
#include "tel_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using phone_test::Kojin;
using phone_test::KojinBytes;
using phone_test::GroupBytes;
using phone_test::TelBuilder;

// Phone books are laid out byte by byte, loaded into a QvtAddressListInfo and read back through
// its tabs, its search and its group members. Those calls return indices into record.entries,
// which Names turns into names so that content and order are compared together. uiSearchKeyword
// leaves its hits in the record, and the search tab lists them afterwards. The remaining tests
// take single functions: the normalising of text, the comparison of normalised texts, and the
// turning of one entry into a recipient. Code page 932 is set first because the readings are
// Shift-JIS bytes.
class QvtSearchTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  }
};

// The positions in texts are fixed: 0 name, 1 reading, 2 company, 3 fax number. Other fields keep
// the defaults of Kojin.
Kojin Person(const std::string& name, const std::string& reading, const std::string& fax) {
  Kojin k;
  k.texts[0] = name;
  k.texts[1] = reading;
  k.texts[2] = "Ormix";
  k.texts[3] = fax;
  return k;
}

// The indices hold for the record they were taken from. Groups and individuals keep their names in
// different members, hence the choice on e.group.
std::vector<std::string> Names(const QvtAddressListInfo& record, const std::vector<size_t>& list) {
  std::vector<std::string> names;
  for (size_t i : list) {
    const QvtEntry& e = record.entries[i];
    names.push_back(e.group ? e.team.name : e.person.texts[0]);
  }
  return names;
}

// A keyword and a field can be compared byte by byte once both are in this form. Half-width ka
// with its mark (B6 DE) and hiragana ga (82 AA) both end as 83 4A 81 4A, the katakana KA followed
// by a separate voicing mark.
TEST_F(QvtSearchTest, NormalisesKanaLettersAndDigitsToOneForm) {
  struct Case {
    const char* what;
    std::string text;
    std::string converted;
  } cases[] = {
      {"hiragana to katakana", "\x82\xA0\x82\xDE", "\x83\x41\x83\x80"},                  // a mu -> A MU
      {"voiced hiragana split", "\x82\xAA", "\x83\x4A\x81\x4A"},                         // ga -> KA + mark
      {"semi-voiced katakana split", "\x83\x70", "\x83\x6E\x81\x4B"},                   // PA -> HA + mark
      {"vu split", "\x83\x94", "\x83\x45\x81\x4A"},                                      // VU -> U + mark
      {"kept hiragana", "\x82\xC1\x82\xF1", "\x82\xC1\x82\xF1"},                        // small tsu, n
      {"half-width kana and marks", "\xB6\xDE\xCA\xDF", "\x83\x4A\x81\x4A\x83\x6E\x81\x4B"},
      {"kept half-width kana", "\xAF\xB0\xDD\xA4", "\xAF\xB0\xDD\xA4"},
      {"latin to full-width capitals", "aZ\x82\x81", "\x82\x60\x82\x79\x82\x60"},
      {"digits to full-width", "09", "\x82\x4F\x82\x58"},
      {"other characters kept", "-@\x88\x9F", "-@\x88\x9F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(uiConvertString(c.text), c.converted);
  }
}

TEST_F(QvtSearchTest, ContainsMatchesOnlyAtCharacterStarts) {
  // Small a is the two bytes 83 40, and 40 alone is '@'. A plain byte search would report a hit in
  // the middle of the character.
  const std::string katakanaSmallA = uiConvertString("\x83\x40");  // trail byte is '@'
  EXPECT_FALSE(uiCompaString(katakanaSmallA, "@", kQvtSearchContains));
  // The same trap with a backslash: 5C is the second byte of the character 95 5C.
  EXPECT_FALSE(uiCompaString(uiConvertString("\x95\x5C"), "\\", kQvtSearchContains));
  // The counterpart to the refusals above: here '@' is a character of its own after the converted
  // x, so it has to be found.
  EXPECT_TRUE(uiCompaString(uiConvertString("x@"), "@", kQvtSearchContains));
  // The text becomes 83 41 83 43 and the keyword 83 43, a match at the second character. The next
  // check shows that the same pair fails when the match must be at the beginning.
  EXPECT_TRUE(uiCompaString(uiConvertString("\x82\xA0\x82\xA2"), uiConvertString("\xB2"), kQvtSearchContains));
  EXPECT_FALSE(uiCompaString(uiConvertString("\x82\xA0\x82\xA2"), uiConvertString("\xB2"), kQvtSearchBegins));
  // The keyword is longer than the text, 6 bytes against 4, so the comparison must fail although
  // the text is a prefix of the keyword.
  EXPECT_FALSE(uiCompaString(uiConvertString("ab"), uiConvertString("abc"), kQvtSearchBegins));
}

TEST_F(QvtSearchTest, HostileBooksAreRefusedWhole) {
  TelBuilder good;
  good.Individual(0, 1, KojinBytes(Person("Akiko", "\x82\xA0", "0123")));
  const std::vector<uint8_t> whole = good.Build();
  // Overwrites bytes of a copy of the good book in place, so the length stays right and the patch
  // alone can cause the refusal. Offset 0 is the magic, 4 the version and 12 the maximum; the
  // latter's bytes need an explicit length of 2 because they contain a zero.
  auto with = [&](size_t at, std::string bytes) {
    std::vector<uint8_t> file = whole;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
    return file;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"short header", std::vector<uint8_t>(whole.begin(), whole.begin() + 6)},
      {"bad magic", with(0, "RUR?")},
      {"bad version", with(4, "0300")},
      {"index cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 4000)},
      {"0200 with another maximum", with(12, std::string("\x10\x00", 2))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    QvtAddressListInfo record;
    EXPECT_EQ(uiCreateQvtAddressListInfo(c.file, &record), QvtLoad::kMalformed);
  }
  QvtAddressListInfo record;
  // A file that cannot be opened is told apart from one with bad contents.
  EXPECT_EQ(uiCreateQVTData(u"C:\\books\\missing.tel", &record), QvtLoad::kUnreadable);
}

// One damaged slot must not cost the others. Slots 1 to 4 each fail in their own way, while slot 0
// and the group remain usable.
TEST_F(QvtSearchTest, BadEntriesAreSkippedOneByOne) {
  TelBuilder book;
  book.Individual(0, 1, KojinBytes(Person("Akiko", "\x82\xA0", "0123")));
  book.Individual(1, 1, KojinBytes(Person("Outside", "\x82\xA2", "1")));
  book.Individual(2, 1, KojinBytes(Person("TooLong", "\x82\xA4", "2")));
  book.Individual(3, 1, GroupBytes("WrongKind", "\x82\xA6", {1}));
  book.Individual(4, 1, std::vector<uint8_t>{1, 0, 0});  // cut before its fixed fields
  // A member id is the slot number plus 1: id 1 is Akiko in slot 0, id 2 the dropped slot 1, and
  // id 6 the unused slot 5.
  book.Group(0, 1, GroupBytes("Team", "\x82\xA9", {1, 0, 0xFFFF, 2, 9000, 6, 30000}));
  std::vector<uint8_t> file = book.Build();
  // The index is patched after Build, since Build is what lays it out. Slot 1 is made to start 4
  // bytes before the end of the file, and slot 2 to claim 60000 bytes.
  phone_test::Put32(file, book.IndividualEntryAt(1) + 4, static_cast<uint32_t>(file.size() - 4));
  phone_test::Put16(file, book.IndividualEntryAt(2) + 2, 60000);

  QvtAddressListInfo record;
  ASSERT_EQ(uiCreateQvtAddressListInfo(file, &record), QvtLoad::kOk);
  EXPECT_EQ(Names(record, uiQvtGetDispList(record, kQvtTabAll)), (std::vector<std::string>{"Akiko", "Team"}));
  // Members 2 and 6 name slots left out or empty, 9000 and 30000 no used slot: only Akiko.
  const QvtEntry& team = record.entries[1];
  ASSERT_TRUE(team.group);
  EXPECT_EQ(Names(record, uiQvtGroupMembers(record, team)), (std::vector<std::string>{"Akiko"}));
}

// Slot order, writing order and reading order all differ here, so a list in the wrong order cannot
// pass by chance.
TEST_F(QvtSearchTest, TabsListAFileOfManySlotsInReadingOrder) {
  TelBuilder book;
  book.Individual(1500, 2, KojinBytes(Person("Far", "\x82\xA9\x82\xA0", "3")));  // ka row, slot beyond 1023
  book.Individual(0, 2, KojinBytes(Person("Near", "\x82\xA9", "4")));
  book.Individual(7, kvt::phone::MakeTab(1, 1), KojinBytes(Person("Fav", "\x82\xA0", "5")));
  book.Group(1200, 2, GroupBytes("Farteam", "\x82\xAB", {1501, 1}));
  QvtAddressListInfo record;
  ASSERT_EQ(uiCreateQvtAddressListInfo(book.Build(), &record), QvtLoad::kOk);
  // A reading that is the beginning of another sorts before it: Near (ka) precedes Far (ka a),
  // although Far was written first.
  EXPECT_EQ(Names(record, uiQvtGetDispList(record, 2)), (std::vector<std::string>{"Near", "Far", "Farteam"}));
  EXPECT_EQ(Names(record, uiQvtGetDispList(record, 16)), (std::vector<std::string>{"Fav"}));
  EXPECT_EQ(Names(record, uiQvtGetDispList(record, kQvtTabAll)),
            (std::vector<std::string>{"Fav", "Near", "Far", "Farteam"}));
  const auto groups = uiQvtGetDispList(record, 2);
  // The group is the third line of the tab. Its members come back in the order stored in the
  // group, id 1501 (slot 1500) before id 1, and not in reading order.
  EXPECT_EQ(Names(record, uiQvtGroupMembers(record, record.entries[groups[2]])),
            (std::vector<std::string>{"Far", "Near"}));
}

// Splitting the voicing mark off explains the kana cases: "ka ku" becomes 83 4A 83 4E, while
// Gakusei's reading has 81 4A between the two, so only Kaku begins with it. The lists are compared
// in order too, and for the company field that is neither slot order nor order of names.
TEST_F(QvtSearchTest, KeywordSearchByFieldAndCondition) {
  TelBuilder book;
  book.Individual(0, 2, KojinBytes(Person("Gakusei", "\x82\xAA\x82\xAD\x82\xB9\x82\xA2", "1")));  // gakusei
  book.Individual(1, 2, KojinBytes(Person("Kaku", "\x83\x4A\x83\x4E", "2")));                     // KAKU
  book.Individual(2, 1, KojinBytes(Person("Yamaguchi", "\x82\xE2\x82\xDC\x82\xAE\x82\xBF", "3")));  // yamaguchi
  book.Group(0, 2, GroupBytes("Gakkou", "\x82\xAA\x82\xC1", {1}));
  QvtAddressListInfo record;
  ASSERT_EQ(uiCreateQvtAddressListInfo(book.Build(), &record), QvtLoad::kOk);
  struct Case {
    const char* what;
    std::string keyword;
    int field;
    int condition;
    std::vector<std::string> found;
  } cases[] = {
      {"half-width katakana finds hiragana", "\xB6\xDE\xB8", kQvtFieldReading, kQvtSearchBegins, {"Gakusei"}},
      {"voicing matters", "\xB6\xB8", kQvtFieldReading, kQvtSearchBegins, {"Kaku"}},
      {"contains, groups by reading", "\xB6\xDE", kQvtFieldReading, kQvtSearchContains,
       {"Gakusei", "Gakkou"}},
      {"keyword longer than the reading", "\x82\xA9\x82\xAD\x82\xA0", kQvtFieldReading, kQvtSearchBegins, {}},
      {"name field, case folded", "yama", kQvtFieldName, kQvtSearchBegins, {"Yamaguchi"}},
      {"company field leaves groups out", "orm", kQvtFieldCompany, kQvtSearchBegins, {"Gakusei", "Yamaguchi", "Kaku"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same record serves all cases, so a search has to replace the hits of the one before. The
    // case that expects none comes right after one with two hits and would show leftovers.
    uiSearchKeyword(&record, c.keyword, c.field, c.condition);
    EXPECT_EQ(Names(record, uiQvtGetDispList(record, kQvtTabSearch)), c.found);
  }
}

TEST_F(QvtSearchTest, AnEntryBecomesARecipientOrIsRefusedWithItsMessage) {
  // A valid entry from which each case changes a detail or two, so a refusal can be put down to
  // that change.
  QvtEntry base;
  base.person.texts[0] = "Akiko";
  base.person.texts[2] = "Ormix";
  base.person.texts[3] = "0123-45";
  base.person.texts[8] = "pass";
  base.person.ext[1] = "F1";
  base.person.lineKind = 0;
  base.person.commMode = 2;
  struct Case {
    const char* what;
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*change)(QvtEntry&);
    // The state of the G4 option: 1 installed, 0 not installed, -1 could not be read. It decides
    // between messages 5022 and 5017 for an entry in G4 mode.
    LONG g4;
    LONG message;
  } cases[] = {
      {"plain", [](QvtEntry&) {}, 0, 0},
      {"blank number", [](QvtEntry& e) { e.person.texts[3] = "   "; }, 0, 5017},
      {"line kind out of range", [](QvtEntry& e) { e.person.lineKind = 3; }, 0, 5017},
      {"mode out of range", [](QvtEntry& e) { e.person.commMode = 3; }, 0, 5017},
      {"G4 mode without the option", [](QvtEntry& e) { e.person.commMode = 1; }, 0, 5022},
      {"G4 mode, option unreadable", [](QvtEntry& e) { e.person.commMode = 1; }, -1, 5017},
      {"G4 mode with the option", [](QvtEntry& e) { e.person.commMode = 1; }, 1, 0},
      {"setting out of range", [](QvtEntry& e) { e.person.commSetting = 3; }, 0, 5017},
      {"box number 0", [](QvtEntry& e) { e.person.commSetting = 1; e.person.texts[7] = "0"; }, 0, 5017},
      {"box number 201", [](QvtEntry& e) { e.person.commSetting = 1; e.person.texts[7] = "201"; }, 0, 5017},
      {"box number not a number", [](QvtEntry& e) { e.person.commSetting = 1; e.person.texts[7] = "1x"; }, 0, 5017},
      {"box number 200", [](QvtEntry& e) { e.person.commSetting = 1; e.person.texts[7] = "200"; }, 0, 0},
      {"relay station 100", [](QvtEntry& e) { e.person.commSetting = 2; e.person.texts[10] = "100"; }, 0, 5017},
      {"box password of 9", [](QvtEntry& e) { e.person.texts[8] = "123456789"; }, 0, 5017},
      {"relay list of 60", [](QvtEntry& e) { e.person.texts[11] = std::string(60, '1'); }, 0, 5017},
      {"group", [](QvtEntry& e) { e.group = true; }, 0, 5017},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QvtEntry entry = base;
    c.change(entry);
    FaxAddressData out{};
    // Starts at a value no case expects, so the function must write the message on success as
    // well, where it is 0.
    LONG message = -1;
    EXPECT_EQ(uiChangeQVTtoAdressData(entry, c.g4, &out, &message), c.message == 0);
    EXPECT_EQ(message, c.message);
  }
  FaxAddressData out{};
  LONG message = -1;
  QvtEntry relay = base;
  relay.person.commSetting = 2;
  // The highest station accepted, as 100 is refused above. Box numbers are probed at their ends in
  // the same way: 0 and 201 are refused, 200 passes.
  relay.person.texts[10] = "99";
  relay.person.relayOutput = 1;
  ASSERT_TRUE(uiChangeQVTtoAdressData(relay, 0, &out, &message));
  EXPECT_EQ(std::u16string(out.number), u"0123-45");
  // Book and recipient code these fields differently: line kind 0 in the book becomes 2 here, and
  // mode 2 becomes 1.
  EXPECT_EQ(out.lineKind, 2);
  EXPECT_EQ(out.commMode, 1);
  EXPECT_EQ(out.relayStation, 99);
  EXPECT_EQ(out.relayOutput, 1);
  EXPECT_EQ(std::u16string(out.boxPassword), u"pass");
  EXPECT_EQ(std::u16string(out.fCode), u"F1");
}

}  // namespace
