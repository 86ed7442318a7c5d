// Entries, tabs, walks and favourite names through the exported functions.
#include <cstring>

#include "phone_harness.h"
#include "phonebook/telfile/sjis.h"

namespace phone_test {
namespace {

// Each fixture test starts from an empty book that SetUp creates and works on it through the
// shared context utl. Entries go in through TL_writeKojin and TL_writeGroup and are checked by
// reading them back, by the entry counts and by the category and code of LastError. Group, tag and
// search walks follow open, read until a non-zero answer, close, and a second open is refused
// while a tag or search walk is active. The KanaRow tests need no book and call KanaRowOf
// directly.
class EntriesTest : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    ASSERT_EQ(TL_createDataBase(utl, Path("book.tel").c_str()), 0);
  }
  WORD Add(const std::string& name, const std::string& reading, BYTE favourite = 0) {
    KojinInfo k = MakeKojin(name, reading);
    k.favourite = favourite;
    WORD id = 0;
    EXPECT_EQ(TL_writeKojin(utl, &k, &id, -1), 0);
    return id;
  }
};

// A lone lead byte such as "\x82" and an empty reading have no complete first character, so both
// must fall into row 11 instead of reading past the end.
TEST(KanaRow, FirstCharacterPicksTheRow) {
  const struct {
    std::string reading;
    uint8_t row;
  } cases[] = {
      {"\x83\x41", 1},  {"\x83\x94", 11}, {"\x82\x9f", 1},  {"\x82\xa9", 2},  {"\x82\xf1", 10},
      {"\x82\xf2", 11}, {"\x81\x5b", 10}, {"\x83\x93", 10}, {"\x88\x9f", 11}, {"\xb1", 1},
      {"\xdd", 10},     {"\xa6", 10},     {"\xaf", 4},      {"\xac", 8},      {"A", 11},
      {"", 11},         {"\x82", 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvt::phone::KanaRowOf(c.reading), c.row) << testing::PrintToString(c.reading);
  }
}

// Every row of the kana table from both of its ends: a character moved to the next row, or out to
// "other", changes the answer at one of them.
TEST(KanaRow, EveryRowFromItsFirstToItsLastCharacter) {
  // Each span is tried at its first and last byte. With lead 0x82, the span 0xA9 to 0xB2 gives the
  // readings 82 A9 and 82 B2, both expected in row 2. Spans whose two ends are equal pin a single
  // character, often the neighbour just outside a row, such as 82 9E in row 11.
  struct Span {
    int lead;  // 0: a single byte
    uint8_t first, last, row;
  } spans[] = {
      {0x82, 0x9F, 0xA8, 1}, {0x82, 0xA9, 0xB2, 2}, {0x82, 0xB3, 0xBC, 3}, {0x82, 0xBD, 0xC7, 4},
      {0x82, 0xC8, 0xCC, 5}, {0x82, 0xCD, 0xDB, 6}, {0x82, 0xDC, 0xE0, 7}, {0x82, 0xE1, 0xE6, 8},
      {0x82, 0xE7, 0xEB, 9}, {0x82, 0xEC, 0xF1, 10}, {0x82, 0x9E, 0x9E, 11}, {0x82, 0xF2, 0xF2, 11},
      {0x83, 0x40, 0x49, 1}, {0x83, 0x4A, 0x53, 2}, {0x83, 0x54, 0x5D, 3}, {0x83, 0x5E, 0x68, 4},
      {0x83, 0x69, 0x6D, 5}, {0x83, 0x6E, 0x7C, 6}, {0x83, 0x7D, 0x82, 7}, {0x83, 0x83, 0x88, 8},
      {0x83, 0x89, 0x8D, 9}, {0x83, 0x8E, 0x93, 10}, {0x83, 0x3F, 0x3F, 11}, {0x83, 0x94, 0x94, 11},
      {0x81, 0x5B, 0x5B, 10}, {0x81, 0x5A, 0x5A, 11}, {0x81, 0x5C, 0x5C, 11},
      {0, 0xA6, 0xA6, 10},   {0, 0xB0, 0xB0, 10},   {0, 0xA7, 0xAB, 1},    {0, 0xAC, 0xAE, 8},
      {0, 0xAF, 0xAF, 4},    {0, 0xB1, 0xB5, 1},    {0, 0xB6, 0xBA, 2},    {0, 0xBB, 0xBF, 3},
      {0, 0xC0, 0xC4, 4},    {0, 0xC5, 0xC9, 5},    {0, 0xCA, 0xCE, 6},    {0, 0xCF, 0xD3, 7},
      {0, 0xD4, 0xD6, 8},    {0, 0xD7, 0xDB, 9},    {0, 0xDC, 0xDD, 10},   {0, 0xA5, 0xA5, 11},
      {0, 0xDE, 0xDE, 11},
  };
  for (const Span& s : spans) {
    for (const uint8_t b : {s.first, s.last}) {
      std::string reading;
      if (s.lead != 0) reading += static_cast<char>(s.lead);
      reading += static_cast<char>(b);
      // The extra letter shows that only the first character decides, and that a single-byte kana
      // does not swallow the byte after it.
      reading += "x";
      EXPECT_EQ(kvt::phone::KanaRowOf(reading), s.row) << testing::PrintToString(reading);
    }
  }
}

// The name goes in with a tab and comes back with a space, so a read is not a byte-for-byte copy
// of what was written.
TEST_F(EntriesTest, WriteReadAndRewriteAnIndividual) {
  KojinInfo k = MakeKojin("Tab\there", "\x83\x41ka");
  std::strcpy(k.speedDial, "123");
  std::strcpy(k.fCodePassword, "secret");
  std::memset(k.relayNumbers, 'r', sizeof k.relayNumbers);  // no terminator: cut at 64 bytes
  k.favourite = 4;
  k.lineKind = 2;
  k.commMode = 1;
  WORD id = 0;
  ASSERT_EQ(TL_writeKojin(utl, &k, &id, 3), 0);
  EXPECT_EQ(id, 1);
  KojinInfo back{};
  ASSERT_EQ(TL_readKojin(utl, &back, id), 0);
  EXPECT_STREQ(back.name, "Tab here");
  EXPECT_STREQ(back.speedDial, "123");
  EXPECT_STREQ(back.fCodePassword, "secret");
  EXPECT_EQ(std::strlen(back.relayNumbers), 64u);
  EXPECT_EQ(back.favourite, 4);
  EXPECT_EQ(back.lineKind, 2);
  EXPECT_EQ(back.commMode, 1);

  ASSERT_EQ(TL_writeKojin(utl, &k, &id, -1), 0);  // rewriting keeps the count
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 1);
  // Writing to 42 leaves 2 to 41 empty. The later Add must therefore receive 2 and not 43, which
  // shows that a new id is not taken from the highest one in use.
  WORD explicitId = 42;
  ASSERT_EQ(TL_writeKojin(utl, &k, &explicitId, -1), 0);
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 2);
  EXPECT_EQ(Add("Next", "n"), 2);  // the lowest empty slot
}

TEST_F(EntriesTest, IdsTheFormatCannotKeepAreRefused) {
  KojinInfo k = MakeKojin("A", "a");
  KojinInfo out{};
  // 10000 is one past the last individual, 16384 is one below the first group, and 16385 is a
  // group id and so no valid individual.
  for (WORD bad : {WORD{10000}, WORD{16384}, WORD{16385}}) {
    WORD id = bad;
    EXPECT_EQ(TL_writeKojin(utl, &k, &id, -1), -1) << bad;
    EXPECT_EQ(TL_readKojin(utl, &out, bad), -1) << bad;
  }
  // Favourites run from 0 to 5. The id is 0 here, a valid request for a new slot, so the favourite
  // alone causes the refusal.
  k.favourite = 6;
  WORD id = 0;
  EXPECT_EQ(TL_writeKojin(utl, &k, &id, -1), -1);

  GroupInfo g = MakeGroup("G", "g");
  // 0 and 0xFFFF stand for empty member slots and are accepted, so the refusals below come from
  // the group id: 21385 is one past the last group and 5 lies in the individuals' range.
  const WORD members[] = {1, 0, 0xFFFF};
  for (WORD bad : {WORD{21385}, WORD{26383}, WORD{5}}) {
    WORD gid = bad;
    EXPECT_EQ(TL_writeGroup(utl, &g, &gid, 3, members), -1) << bad;
    EXPECT_EQ(LastError().category, 31);
    EXPECT_EQ(LastError().code, 5);
  }
  // One member id out of range refuses the whole group, even though the member next to it is in
  // range.
  for (WORD badMember : {WORD{10000}, WORD{16385}}) {
    const WORD withBad[] = {1, badMember};
    WORD gid = 0;
    EXPECT_EQ(TL_writeGroup(utl, &g, &gid, 2, withBad), -1) << badMember;
  }
  // The two bad ids fail with different categories: 100, below the group range, gives 11, and
  // 21385, above it, gives 19. LastError is read straight after each call because the next failure
  // replaces it.
  EXPECT_EQ(TL_openGroup(utl, 100), -1);
  EXPECT_EQ(LastError().category, 11);
  EXPECT_EQ(LastError().code, 12);
  EXPECT_EQ(TL_openGroup(utl, 21385), -1);
  EXPECT_EQ(LastError().category, 19);
  // A sum of zero proves that none of the refused writes left a record behind.
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals + groups, 0);
}

// The refused ids above have their kept neighbours here: the first and last id of each table.
TEST_F(EntriesTest, TheFirstAndLastIdOfEachTableAreKept) {
  KojinInfo k = MakeKojin("A", "a");
  for (WORD given : {WORD{1}, WORD{9999}}) {
    WORD id = given;
    ASSERT_EQ(TL_writeKojin(utl, &k, &id, -1), 0) << given;
    KojinInfo out{};
    EXPECT_EQ(TL_readKojin(utl, &out, given), 0) << given;
    EXPECT_STREQ(out.name, "A");
  }
  GroupInfo g = MakeGroup("G", "g");
  const WORD members[] = {1};
  for (WORD given : {WORD{16385}, WORD{21384}}) {
    WORD id = given;
    ASSERT_EQ(TL_writeGroup(utl, &g, &id, 1, members), 0) << given;
    EXPECT_EQ(id, given);
    EXPECT_EQ(TL_openGroup(utl, given), 0) << given;
  }
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  // Only occupied slots count: ids 1 and 9999 make two individuals, whatever the gap between them.
  EXPECT_EQ(individuals, 2);
  EXPECT_EQ(groups, 2);
}

TEST_F(EntriesTest, FullTablesAnswerFive) {
  KojinInfo k = MakeKojin("A", "a");
  WORD id = 0;
  for (int i = 0; i < 9999; ++i) {
    // The call stores the chosen id in this variable. Without the reset the second pass would ask
    // for id 1 again and rewrite it, and the table would never fill.
    id = 0;
    ASSERT_EQ(TL_writeKojin(utl, &k, &id, -1), 0);
  }
  EXPECT_EQ(id, 9999);
  id = 0;
  // A full table answers 5, which callers can tell from the -1 of a refused id.
  EXPECT_EQ(TL_writeKojin(utl, &k, &id, -1), 5);
  EXPECT_EQ(LastError().category, 30);
  EXPECT_EQ(LastError().code, 31);
  GroupInfo g = MakeGroup("G", "g");
  for (int i = 0; i < 5000; ++i) {
    id = 0;
    ASSERT_EQ(TL_writeGroup(utl, &g, &id, 0, nullptr), 0);
  }
  // The group table holds 5000 entries starting at 16385, so the last id is 16385 + 4999 = 21384.
  EXPECT_EQ(id, 21384);
  id = 0;
  EXPECT_EQ(TL_writeGroup(utl, &g, &id, 0, nullptr), 5);
}

TEST_F(EntriesTest, GroupMembersSkipEmptySlots) {
  for (int i = 0; i < 9; ++i) Add("P" + std::to_string(i + 1), "p");
  GroupInfo g = MakeGroup("Team", "\x82\xa9");
  g.favourite = 2;
  const WORD members[] = {3, 0, 0xFFFF, 9};
  WORD id = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &id, 4, members), 0);
  // Groups are numbered in their own table, so the nine individuals added before do not shift the
  // first group id.
  EXPECT_EQ(id, 16385);
  ASSERT_EQ(TL_openGroup(utl, id), 0);
  GroupInfo back{};
  ASSERT_EQ(TL_readGroupData(utl, &back), 0);
  // The stored count covers all four slots, empty ones included, while the walk below delivers
  // just the two members, 3 and 9. The count is therefore no guide to how many reads will succeed.
  EXPECT_EQ(back.memberCount, 4);
  EXPECT_EQ(back.favourite, 2);
  SrchData s{};
  ASSERT_EQ(TL_readGroupMember(utl, &s), 0);
  EXPECT_STREQ(s.name, "P3");
  ASSERT_EQ(TL_readGroupMember(utl, &s), 0);
  EXPECT_STREQ(s.name, "P9");
  EXPECT_EQ(TL_readGroupMember(utl, &s), -1);
  EXPECT_EQ(LastError().category, 9);
  EXPECT_EQ(LastError().code, 10);
  EXPECT_EQ(TL_closeGroup(utl), 0);
  // Group data can be read only between open and close; afterwards the call fails with category
  // 10, not with the end-of-walk category 9.
  EXPECT_EQ(TL_readGroupData(utl, &back), -1);
  EXPECT_EQ(LastError().category, 10);
}

TEST_F(EntriesTest, TagWalksListOneRowOrOneFavourite) {
  Add("A1", "\x83\x41");        // row 1
  Add("Sa", "\x82\xb3", 2);     // row 3, favourite 2
  Add("Latin", "Zed", 2);       // row 11, favourite 2
  Add("Sa2", "\x83\x54");       // row 3
  GroupInfo g = MakeGroup("G", "\x82\xb5");  // row 3
  WORD gid = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &gid, 0, nullptr), 0);

  const struct {
    BYTE tag;
    std::vector<WORD> ids;
  } walks[] = {{0x23, {2, 4, 16385}}, {0x03, {2, 4, 16385}}, {0x20, {2, 3}}, {0x0B, {3}}, {0x05, {}}};
  // The low four bits of a tag are the row and the high four the favourite. Once a row is given
  // the favourite does not narrow the list: 0x23 delivers the same ids as 0x03, including 4 and
  // 16385, which have no favourite. With row 0, as in 0x20, the favourite selects, giving 2 and 3.
  // Tag 0x05 opens although its row is empty.
  for (const auto& w : walks) {
    SCOPED_TRACE(static_cast<int>(w.tag));
    ASSERT_EQ(TL_openTag(utl, w.tag), 0);
    WORD count = 0;
    ASSERT_EQ(TL_readTagWeightCount(utl, w.tag, &count), 0);
    EXPECT_EQ(count, w.ids.size());
    std::vector<WORD> ids;
    SrchData s{};
    while (TL_readTagData(utl, &s, w.tag) == 0) ids.push_back(s.id);
    EXPECT_EQ(ids, w.ids);
    EXPECT_EQ(LastError().category, 6);
    EXPECT_EQ(LastError().code, 6);
    // Flipping the lowest bit gives a tag that is not the open one, 0x22 for 0x23. The query fails
    // and also sets count to 0, so a caller is not left with the earlier number.
    EXPECT_EQ(TL_readTagWeightCount(utl, w.tag ^ 0x01, &count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TL_openTag(utl, w.tag), -1);  // already open
    TL_closeTag(utl);
  }
  for (BYTE bad : {BYTE{0x00}, BYTE{0x0C}, BYTE{0x61}, BYTE{0x6F}, BYTE{0x60}}) {
    EXPECT_EQ(TL_openTag(utl, bad), -1) << static_cast<int>(bad);
    EXPECT_EQ(LastError().category, 2);
  }
  WORD count = 0;
  // The refused opens above left no walk active, so a count query fails here with category 7.
  EXPECT_EQ(TL_readTagWeightCount(utl, 0x01, &count), -1);
  EXPECT_EQ(LastError().category, 7);
  EXPECT_EQ(LastError().code, 8);
}

// Where the user meets the kana rows: an entry whose reading starts with the last katakana of a row
// is listed under that row's tab, not the next one's or "other".
TEST_F(EntriesTest, EachRowsLastKatakanaIsListedUnderItsTab) {
  const uint8_t lastOfRow[] = {0x49, 0x53, 0x5D, 0x68, 0x6D, 0x7C, 0x82, 0x88, 0x8D, 0x93};
  for (uint8_t row = 1; row <= 10; ++row) {
    // The book starts empty, so the ids are handed out as 1 to 10 in step with the rows. That is
    // why the walk below can expect a list holding just the row number.
    EXPECT_EQ(Add("R" + std::to_string(row), std::string("\x83") + static_cast<char>(lastOfRow[row - 1])), row);
  }
  for (BYTE row = 1; row <= 10; ++row) {
    ASSERT_EQ(TL_openTag(utl, row), 0) << int{row};
    std::vector<WORD> ids;
    SrchData s{};
    while (TL_readTagData(utl, &s, row) == 0) ids.push_back(s.id);
    EXPECT_EQ(ids, std::vector<WORD>{row}) << int{row};
    TL_closeTag(utl);
  }
}

// A tag names a row 1-11 within favourite 0-5, or a whole favourite 1-5: both ends of each range
// open, the values next to them do not.
TEST_F(EntriesTest, TagsOpenOnBothEndsOfTheirRanges) {
  for (BYTE tag : {BYTE{0x01}, BYTE{0x0B}, BYTE{0x51}, BYTE{0x5B}, BYTE{0x10}, BYTE{0x50}}) {
    EXPECT_EQ(TL_openTag(utl, tag), 0) << std::hex << int{tag};
    // The tag has to be closed before the next one, or the following open would be refused as
    // already open whatever its value.
    TL_closeTag(utl);
  }
  // 0x0C and 0x5C ask for row 12, 0x60, 0x61 and 0x6B for favourite 6, and 0x00 names neither a
  // row nor a favourite.
  for (BYTE tag : {BYTE{0x00}, BYTE{0x0C}, BYTE{0x5C}, BYTE{0x61}, BYTE{0x6B}, BYTE{0x60}}) {
    EXPECT_EQ(TL_openTag(utl, tag), -1) << std::hex << int{tag};
  }
}

TEST_F(EntriesTest, SearchWalkDeliversEverythingOnce) {
  Add("A", "a");
  Add("B", "b");
  WORD total = 0;
  ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
  EXPECT_EQ(total, 2);
  // A second begin is refused while a search walk is active, and the reads below still start at
  // the first entry.
  EXPECT_EQ(TL_beginSRCH(utl, &total), -1);
  SrchData s{};
  ASSERT_EQ(TL_readSrchData(utl, &s), 0);
  EXPECT_STREQ(s.name, "A");
  ASSERT_EQ(TL_readSrchData(utl, &s), 0);
  EXPECT_STREQ(s.name, "B");
  // The pattern makes any write by the failing read visible: the two-byte id must still be 0x5555.
  std::memset(&s, 0x55, sizeof s);
  EXPECT_EQ(TL_readSrchData(utl, &s), -1);
  EXPECT_EQ(s.id, 0x5555);  // untouched at the end
  EXPECT_EQ(TL_endSRCH(utl), 0);
}

TEST_F(EntriesTest, FavouriteNamesKeepOnlyNameBytes) {
  // The name ends at the space, so "AB CD" is kept as "AB".
  ASSERT_EQ(TL_writeOkonomi(utl, 2, "AB CD"), 0);
  char name[16];
  // With the buffer full of x, the comparison below holds only if the library writes the
  // terminator itself.
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(TL_readOkonomi(utl, 2, name), 0);
  EXPECT_STREQ(name, "AB");
  char all[80];
  std::memset(all, 0, sizeof all);
  // Index 0 addresses all five names at once, 16 bytes each, 80 in total. The first 16 characters
  // fill the first name completely, so "Second" begins exactly at the second one.
  std::memcpy(all, "0123456789abcdefSecond", 22);
  ASSERT_EQ(TL_writeOkonomi(utl, 0, all), 0);
  char back[80];
  ASSERT_EQ(TL_readOkonomi(utl, 0, back), 0);
  EXPECT_EQ(std::string(back, 16), "0123456789abcdef");  // a full name has no terminator
  EXPECT_STREQ(back + 16, "Second");
  // Index 6 is one past the fifth name; reading and writing report it under different categories,
  // 22 and 23.
  EXPECT_EQ(TL_readOkonomi(utl, 6, back), -1);
  EXPECT_EQ(LastError().category, 22);
  EXPECT_EQ(TL_writeOkonomi(utl, 6, "x"), -1);
  EXPECT_EQ(LastError().category, 23);
}

}  // namespace
}  // namespace phone_test
