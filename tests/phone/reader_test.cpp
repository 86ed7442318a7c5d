// Opening and reading phone books written by an independent builder: both versions, the layout
// probe, and hostile files that must fail cleanly.
#include <cstring>
#include <functional>

#include "phone_harness.h"
#include "tel_builder.h"

namespace phone_test {
namespace {

const std::string kKa = "\x82\xa9";  // hiragana ka: row 2
const std::string kA = "\x83\x41";   // katakana a: row 1

Kojin FullKojin() {
  Kojin k;
  // Each text differs, so one read from the wrong place shows: text 2 comes back as company, text
  // 12 as extra12.
  for (int i = 0; i < 13; ++i) k.texts[i] = "t" + std::to_string(i);
  k.texts[0] = "Sato";
  k.texts[1] = kKa + "tou";
  k.ext = {"12", "F-77", "pw"};
  k.numberA = 0x1234;
  k.numberB = 7;
  k.lineKind = 1;
  k.commMode = 2;
  k.option = 9;
  k.commSetting = 1;
  k.relayOutput = 3;
  return k;
}

class ReaderTest : public PhoneTest {};

// Slots count from 0 and ids from 1, so individual slot 1500 is id 1501; group ids start at 16385,
// so group slot 1100 is 17485. Both slots lie past the first 1024 of their kind and so test the
// extension regions.
TEST_F(ReaderTest, Version0200FileReadsEveryFieldAndExtensionSlot) {
  TelBuilder b;
  // The tab byte carries two things: the high digit 3 comes back as favourite 3, the low digit 2
  // is the kana row.
  b.Individual(0, 0x32, KojinBytes(FullKojin()));
  Kojin far;
  far.texts[0] = "Far";
  b.Individual(1500, 0x01, KojinBytes(far));
  b.Group(0, 0x02, GroupBytes("Team", kKa, {1, 0xFFFF, 0, 1501}));
  b.Group(1100, 0x01, GroupBytes("Far group", kA, {1501}));
  OpenBytes(b.Build());

  EXPECT_EQ(TL_getFileVersion(utl), 1);
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 2);
  EXPECT_EQ(groups, 2);

  KojinInfo k{};
  ASSERT_EQ(TL_readKojin(utl, &k, 1), 0);
  EXPECT_STREQ(k.name, "Sato");
  EXPECT_EQ(std::string(k.reading), kKa + "tou");
  EXPECT_STREQ(k.company, "t2");
  EXPECT_STREQ(k.extra12, "t12");
  EXPECT_STREQ(k.speedDial, "12");
  EXPECT_STREQ(k.fCode, "F-77");
  EXPECT_STREQ(k.fCodePassword, "pw");
  EXPECT_EQ(k.numberA, 0x1234);
  EXPECT_EQ(k.numberB, 7);
  EXPECT_EQ(k.lineKind, 1);
  EXPECT_EQ(k.commMode, 2);
  EXPECT_EQ(k.option, 9);
  EXPECT_EQ(k.commSetting, 1);
  EXPECT_EQ(k.relayOutput, 3);
  EXPECT_EQ(k.favourite, 3);
  ASSERT_EQ(TL_readKojin(utl, &k, 1501), 0);
  EXPECT_STREQ(k.name, "Far");

  ASSERT_EQ(TL_openGroup(utl, 16385), 0);
  GroupInfo g{};
  ASSERT_EQ(TL_readGroupData(utl, &g), 0);
  EXPECT_STREQ(g.name, "Team");
  // Counts all four slots, though the member walk below returns only 1 and 1501: it passes over
  // 0xFFFF and 0.
  EXPECT_EQ(g.memberCount, 4);
  SrchData s{};
  ASSERT_EQ(TL_readGroupMember(utl, &s), 0);
  EXPECT_EQ(s.id, 1);
  EXPECT_STREQ(s.company, "t2");
  EXPECT_STREQ(s.speedDial, "12");
  ASSERT_EQ(TL_readGroupMember(utl, &s), 0);
  EXPECT_EQ(s.id, 1501);
  EXPECT_EQ(TL_readGroupMember(utl, &s), -1);
  EXPECT_EQ(LastError().category, 9);
  EXPECT_EQ(LastError().code, 10);

  WORD total = 0;
  ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
  EXPECT_EQ(total, 4);
  std::vector<WORD> ids;
  while (TL_readSrchData(utl, &s) == 0) ids.push_back(s.id);
  // The walk gives the individuals in slot order, then the groups.
  EXPECT_EQ(ids, (std::vector<WORD>{1, 1501, 16385, 16385 + 1100}));
}

// The second label claims "0200" over the older layout. The version must still read as 0, so it
// follows from the layout and not from the label.
TEST_F(ReaderTest, Version0100LayoutsReadAsVersion0100WithoutExtensionTexts) {
  for (const char* label : {"0100", "0200"}) {
    SCOPED_TRACE(label);
    TelBuilder b(false);
    b.version = label;
    b.Individual(0, 0x02, KojinBytes(FullKojin()));
    b.Individual(1, 0x01, KojinBytes(FullKojin()));
    b.Group(3, 0x02, GroupBytes("G", kKa, {2}));
    OpenBytes(b.Build());
    EXPECT_EQ(TL_getFileVersion(utl), 0);
    KojinInfo k{};
    // Filled with junk first, so the empty string below proves that the read sets the field even
    // when the book has no extension texts.
    std::memset(k.speedDial, 'x', sizeof k.speedDial);
    ASSERT_EQ(TL_readKojin(utl, &k, 2), 0);
    EXPECT_STREQ(k.name, "Sato");
    EXPECT_STREQ(k.speedDial, "");
    EXPECT_STREQ(k.fCode, "");
    ASSERT_EQ(TL_openGroup(utl, 16388), 0);
    // The next pass opens another book, which is refused while this one is open.
    ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  }
}

TEST_F(ReaderTest, FirstExtensionEntryWithTabZeroStillReadsAsVersion0200) {
  TelBuilder b;
  // Slot 1024 is the first extension entry, at byte 8320 + 8 * 1024 = 16512. With tab 0 it begins
  // with a 1 and a 0, as a record can, and the probe must not be misled by that.
  b.Individual(1024, 0x00, KojinBytes(FullKojin()));
  OpenBytes(b.Build());
  EXPECT_EQ(TL_getFileVersion(utl), 1);
  KojinInfo k{};
  EXPECT_EQ(TL_readKojin(utl, &k, 1025), 0);
}

TEST_F(ReaderTest, HeaderCountsAreClampedToTheTableMaxima) {
  TelBuilder b;
  b.groupCount = 6000;
  b.individualCount = 65535;
  OpenBytes(b.Build());
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(groups, 5000);
  EXPECT_EQ(individuals, 9999);
  // The header promises entries that do not exist: the walk ends with -1, not with stale data.
  WORD total = 0;
  ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
  // The clamped counts added up, 9999 + 5000.
  EXPECT_EQ(total, 14999);
  SrchData s{};
  EXPECT_EQ(TL_readSrchData(utl, &s), -1);
}

// One way to damage a valid book: spoil edits the built bytes in place, and what names the case in
// the failure trace.
struct HostileFile {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST_F(ReaderTest, HostileFilesFailToOpenAndLeaveNothingOpen) {
  // The cuts are placed by region: the group index runs from 8320 to 16512, so 9000 falls inside
  // it, and 100000 falls before the first record at 160112. Byte 3 is the last letter of the
  // magic, and bytes 12 and 13 hold the individual maximum, normally 9999.
  const HostileFile cases[] = {
      {"shorter than the header", [](auto& f) { f.resize(20); }},
      {"cut inside the group index", [](auto& f) { f.resize(9000); }},
      {"wrong magic", [](auto& f) { f[3] = 'X'; }},
      {"cut inside the group extension", [](auto& f) { f.resize(100000); }},
      {"0200 layout with another individual maximum", [](auto& f) { Put16(f, 12, 5000); }},
  };
  for (const HostileFile& c : cases) {
    SCOPED_TRACE(c.what);
    TelBuilder b;
    b.Individual(0, 0x01, KojinBytes(FullKojin()));
    std::vector<uint8_t> bytes = b.Build();
    c.spoil(bytes);
    WriteFile(Path("bad.tel"), bytes);
    EXPECT_EQ(TL_openDataBase(utl, Path("bad.tel").c_str()), -1);
    EXPECT_EQ(LastError().category, 14);
    EXPECT_EQ(LastError().code, 15);
    WORD n = 0, m = 0;
    // Needs an open book, so -1 shows that the failed open left none behind.
    EXPECT_EQ(TL_readDataCount(utl, &n, &m), -1);
    EXPECT_EQ(ReadFile(Path("bad.tel")), bytes);
  }
}

// Where the index regions of the 0200 layout end. The books below hold a single record, which
// starts here.
constexpr size_t kFirstRecord = 160112;

// Records that lie about their own layout: every read of them fails with (14, 15), and a
// compacting close refuses to run over them, leaving the file as it was.
TEST_F(ReaderTest, HostileRecordsFailEveryReadAndBlockTheCompaction) {
  // The index entry of slot 0 is at 128, with its length at +2 and its offset at +4. In the record
  // the 13 text offsets start at +2, two bytes each, so the one for text 3 is at +8 and the
  // extension block's offset follows at +28.
  const HostileFile individualCases[] = {
      {"offset past the end", [](auto& f) { Put32(f, 128 + 4, static_cast<uint32_t>(f.size() + 100000)); }},
      {"length past the end", [](auto& f) { Put16(f, 128 + 2, 900); }},
      {"text offset outside", [](auto& f) { Put16(f, kFirstRecord + 2 + 2 * 3, 0xFFFF); }},
      {"extension block outside", [](auto& f) { Put16(f, kFirstRecord + 28, Get16(f, 128 + 2) - 4); }},
      {"extension text outside", [](auto& f) { Put16(f, kFirstRecord + 47, 0x7FFF); }},
      {"shorter than the fixed fields", [](auto& f) { Put16(f, 128 + 2, 20); }},
      {"longer than an individual can be", [](auto& f) {
         // The file grows along with the length, so the record still lies inside it and only the
         // size limit can refuse it.
         f.resize(f.size() + 1000);
         Put16(f, 128 + 2, 1000);
       }},
  };
  for (const HostileFile& c : individualCases) {
    SCOPED_TRACE(c.what);
    TelBuilder b;
    Kojin k = FullKojin();
    b.Individual(0, 0x01, KojinBytes(k));
    std::vector<uint8_t> bytes = b.Build();
    c.spoil(bytes);
    // Opening succeeds in spite of the damage; it is the reads below that must notice it.
    OpenBytes(bytes, "hostile.tel");
    KojinInfo info{};
    EXPECT_EQ(TL_readKojin(utl, &info, 1), -1);
    EXPECT_EQ(LastError().category, 14);
    WORD total = 0;
    SrchData s{};
    ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
    EXPECT_EQ(TL_readSrchData(utl, &s), -1);
    TL_endSRCH(utl);
    WORD id = 0;
    KojinInfo added = MakeKojin("New", "new");
    // Without a change the close would leave the file alone and never reach the compaction.
    ASSERT_EQ(TL_writeKojin(utl, &added, &id, -1), 0);
    EXPECT_EQ(TL_closeDataBase(utl, 0), -1);
    EXPECT_EQ(LastError().category, 40);
    EXPECT_EQ(LastError().code, 30);
    // The failed close kept the book open, so it can still be closed by discarding the change.
    EXPECT_EQ(TL_closeDataBase(utl, 1), 0);
    EXPECT_EQ(ReadFile(Path("hostile.tel")), bytes);
  }
}

TEST_F(ReaderTest, HostileGroupRecordsFailToOpenAsGroups) {
  const HostileFile cases[] = {
      {"member slots past the record", [](auto& f) { Put16(f, kFirstRecord + 12, 40); }},
      {"more than 9999 member slots", [](auto& f) {
         // 10000 slots of two bytes need 20000 bytes, and the record is given 20100, so the count
         // is not refused for want of room.
         f.resize(f.size() + 20100);
         Put16(f, 8320 + 2, 20100);
         Put16(f, kFirstRecord + 12, 10000);
       }},
      {"name outside the record", [](auto& f) { Put16(f, kFirstRecord + 6, 0x4000); }},
      {"reading outside the record", [](auto& f) { Put16(f, kFirstRecord + 8, 0x4000); }},
      {"longer than a group can be", [](auto& f) {
         // Room is added here too, so that the length does not run past the end of the file.
         f.resize(f.size() + 30000);
         Put16(f, 8320 + 2, 30000);
       }},
  };
  for (const HostileFile& c : cases) {
    SCOPED_TRACE(c.what);
    TelBuilder b;
    b.Group(0, 0x01, GroupBytes("G", kA, {1, 2}));
    std::vector<uint8_t> bytes = b.Build();
    c.spoil(bytes);
    OpenBytes(bytes, "hostile.tel");
    EXPECT_EQ(TL_openGroup(utl, 16385), -1);
    EXPECT_EQ(LastError().category, 14);
    GroupInfo g{};
    // The failed TL_openGroup must leave no group open to read from.
    EXPECT_EQ(TL_readGroupData(utl, &g), -1);
    // Nothing was written, so this close does not compact and succeeds despite the bad record.
    ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  }
}

TEST_F(ReaderTest, RecordOfTheWrongKindFailsItsSummaryAndTheWalkMovesPast) {
  TelBuilder b;
  // A group record filed under an individual's index entry: its bounds are sound but its kind is
  // not, which gives (4, 1) instead of category 14.
  b.Individual(0, 0x01, GroupBytes("not an individual", kA, {}));
  Kojin good;
  good.texts[0] = "Good";
  b.Individual(1, 0x01, KojinBytes(good));
  OpenBytes(b.Build());
  WORD total = 0;
  SrchData s{};
  ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
  EXPECT_EQ(TL_readSrchData(utl, &s), -1);
  EXPECT_EQ(LastError().category, 4);
  EXPECT_EQ(LastError().code, 1);
  // The walk had already stepped past the bad entry, so a -1 from it does not always mean the end.
  ASSERT_EQ(TL_readSrchData(utl, &s), 0);
  EXPECT_EQ(s.id, 2);
  EXPECT_STREQ(s.name, "Good");
  EXPECT_EQ(TL_readSrchData(utl, &s), -1);
}

}  // namespace
}  // namespace phone_test
