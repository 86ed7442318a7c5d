// Create, open and close: the empty file, the untouched file after reading, the working copy, the
// compacting close and what it cleans, and that a failed close loses nothing.
#include <sys/stat.h>

#include <cstring>

#include "phone_harness.h"
#include "tel_builder.h"

namespace phone_test {
namespace {

const std::string kHiraganaKa = "\x82\xa9";

class LifecycleTest : public PhoneTest {
 protected:
  // A small phone book: individuals 1 and 3 with extension texts, and one group.
  std::vector<uint8_t> SmallBook() const {
    TelBuilder b;
    Kojin k;
    k.texts[0] = "One";
    k.texts[1] = "one";
    k.ext = {"11", "F", ""};
    b.Individual(0, 0x0B, KojinBytes(k));
    k.texts[0] = "Three";
    b.Individual(2, 0x0B, KojinBytes(k));
    b.Group(0, 0x0B, GroupBytes("G", "g", {1, 3}));
    return b.Build();
  }
};

TEST_F(LifecycleTest, CreateMakesTheEmptyFile) {
  ASSERT_EQ(TL_createDataBase(utl, Path("new.tel").c_str()), 0);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  const std::vector<uint8_t> f = ReadFile(Path("new.tel"));
  ASSERT_EQ(f.size(), 160112u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 8), "RURU0200");
  EXPECT_EQ(Get16(f, 8), 0);
  EXPECT_EQ(Get16(f, 10), 0);
  EXPECT_EQ(Get16(f, 12), 9999);
  EXPECT_EQ(Get16(f, 14), 5000);
  EXPECT_EQ(Get16(f, 32), 5);
  for (size_t i = 34; i < f.size(); ++i) ASSERT_EQ(f[i], 0) << i;
  EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(LifecycleTest, FailedCreateLeavesAnExistingFileAlone) {
  const std::vector<uint8_t> original = SmallBook();
  WriteFile(Path("book.tel"), original);
  files->FailWritesAfter(50000);
  EXPECT_EQ(TL_createDataBase(utl, Path("book.tel").c_str()), -1);
  files->StopFailing();
  EXPECT_EQ(ReadFile(Path("book.tel")), original);
  EXPECT_TRUE(LeftoverFiles().empty());
  EXPECT_EQ(TL_createDataBase(utl, Path("missing/book.tel").c_str()), -1);
  EXPECT_EQ(LastError().category, 15);
  EXPECT_EQ(LastError().code, 17);
}

TEST_F(LifecycleTest, SecondOpenOrCreateLeavesTheOpenBookAlone) {
  OpenBytes(SmallBook());
  WriteFile(Path("other.tel"), SmallBook());
  EXPECT_EQ(TL_openDataBase(utl, Path("other.tel").c_str()), -1);
  EXPECT_EQ(TL_createDataBase(utl, Path("third.tel").c_str()), -1);
  KojinInfo k{};
  EXPECT_EQ(TL_readKojin(utl, &k, 3), 0);
  EXPECT_STREQ(k.name, "Three");
}

TEST_F(LifecycleTest, ReadingOnlyOrDiscardingLeavesTheFileAsItWas) {
  for (bool write : {false, true}) {
    SCOPED_TRACE(write ? "write, then discard" : "read only");
    const std::vector<uint8_t> original = SmallBook();
    OpenBytes(original);
    struct stat before {};
    stat(Path("book.tel").c_str(), &before);
    KojinInfo k{};
    ASSERT_EQ(TL_readKojin(utl, &k, 1), 0);
    if (write) {
      WORD id = 0;
      KojinInfo added = MakeKojin("New", "new");
      ASSERT_EQ(TL_writeKojin(utl, &added, &id, -1), 0);
    }
    ASSERT_EQ(TL_closeDataBase(utl, write ? 1 : 0), 0);
    struct stat after {};
    stat(Path("book.tel").c_str(), &after);
    EXPECT_EQ(ReadFile(Path("book.tel")), original);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_TRUE(LeftoverFiles().empty());
  }
}

TEST_F(LifecycleTest, WorkingCopyIsPrivateAndGoesAwayOnEveryPath) {
  OpenBytes(SmallBook());
  WORD id = 0;
  KojinInfo added = MakeKojin("New", "new");
  ASSERT_EQ(TL_writeKojin(utl, &added, &id, -1), 0);
  ASSERT_EQ(files->created.size(), 1u);
  const std::string copy = files->created[0];
  EXPECT_EQ(copy.rfind(TempFolder() + "/tel", 0), 0u);
  struct stat st {};
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Destroying the context with the book still open drops the copy and its passwords.
  TL_DestroyFaxUtl(utl);
  utl = kvt::phone::CreateFaxUtl(*files, registry);
  EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(LifecycleTest, CompactingCloseRewritesInSlotOrderAndKeepsTheRights) {
  TelBuilder b(false);  // a "0100" book comes out in the "0200" layout
  Kojin k;
  k.texts[0] = "Second";
  k.texts[1] = kHiraganaKa;
  k.ext = {"99", "", ""};
  b.Individual(5, 0x0B, KojinBytes(k));  // filed under "other" although its reading is ka
  k.texts[0] = "First";
  b.Individual(1, 0x02, KojinBytes(k));
  b.Group(2, 0x01, GroupBytes("G", "g", {2, 6, 0, 0}, 2));
  WriteFile(Path("book.tel"), b.Build());
  chmod(Path("book.tel").c_str(), 0640);
  ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
  ASSERT_EQ(TL_openTag(utl, 0x02), 0);
  WORD count = 0;
  ASSERT_EQ(TL_readTagWeightCount(utl, 0x02, &count), 0);
  EXPECT_EQ(count, 2);  // reclassified on open
  TL_closeTag(utl);
  ASSERT_EQ(TL_writeOkonomi(utl, 1, "Fav"), 0);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);

  const std::vector<uint8_t> f = ReadFile(Path("book.tel"));
  EXPECT_EQ(std::string(f.begin() + 4, f.begin() + 8), "0200");
  EXPECT_EQ(Get16(f, 8), 2);
  EXPECT_EQ(Get16(f, 10), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[36])), "Fav");
  // Slot order: individual slot 1, then 5, then group slot 2, directly after the index regions.
  EXPECT_EQ(Get32(f, 128 + 8 * 1 + 4), 160112u);
  EXPECT_EQ(Get32(f, 128 + 8 * 5 + 4), 160112u + Get16(f, 128 + 8 * 1 + 2));
  EXPECT_EQ(f[128 + 8 * 5 + 1], 0x02);  // the new kana row reached the file
  const size_t group = Get32(f, 8320 + 8 * 2 + 4);
  EXPECT_EQ(group, Get32(f, 128 + 8 * 5 + 4) + Get16(f, 128 + 8 * 5 + 2));
  EXPECT_EQ(Get16(f, group + 12), 2);  // written slots kept, further slots dropped
  EXPECT_EQ(Get16(f, group + 14), 0);
  EXPECT_EQ(f.size(), group + Get16(f, 8320 + 8 * 2 + 2));
  // A "0100" book had no extension texts to keep.
  const size_t second = Get32(f, 128 + 8 * 5 + 4);
  EXPECT_EQ(Get16(f, second + 28), 0);
  struct stat st {};
  stat(Path("book.tel").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(LeftoverFiles().empty());
}

// Writing a favourite name makes the working copy before the name's number is tested: in a book
// without favourite names a refused write still changes the book, and closing it compacts it.
TEST_F(LifecycleTest, ARefusedFavouriteNameStillCompactsTheBookAtClose) {
  TelBuilder b(false);
  std::vector<uint8_t> bytes = b.Build();
  Put16(bytes, 32, 0);  // no favourite names
  OpenBytes(bytes);
  EXPECT_EQ(TL_writeOkonomi(utl, 1, "Fav"), -1);
  EXPECT_EQ(LastError().category, 23);
  EXPECT_EQ(LastError().code, 23);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  const std::vector<uint8_t> f = ReadFile(Path("book.tel"));
  EXPECT_EQ(std::string(f.begin(), f.begin() + 8), "RURU0200") << "compacted into the 0200 layout";
  EXPECT_EQ(f.size(), 160112u);
  EXPECT_EQ(Get16(f, 32), 0) << "the names were not touched";
  EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(LifecycleTest, CompactionWritesTabCodesThatTheLayoutProbeReadsAs0200) {
  // The first extension entry carries tab code 0: kind 1 then a zero byte, the shape of a record.
  struct Case { uint8_t tab; uint8_t written; };
  for (const Case c : {Case{0x00, 0x02}, Case{0x30, 0x32}}) {
    SCOPED_TRACE(static_cast<int>(c.tab));
    TelBuilder b;
    Kojin k;
    k.texts[0] = "Extended";
    k.texts[1] = kHiraganaKa;
    k.ext = {"12", "", ""};
    b.Individual(1024, c.tab, KojinBytes(k));
    OpenBytes(b.Build());
    ASSERT_EQ(TL_writeOkonomi(utl, 1, "x"), 0);  // a change, so closing compacts
    ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
    const std::vector<uint8_t> f = ReadFile(Path("book.tel"));
    ASSERT_GT(f.size(), 16513u);
    EXPECT_EQ(f[16512], 1);
    EXPECT_EQ(f[16513], c.written) << "the kana row of the reading, the favourite kept";
    ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
    KojinInfo info{};
    ASSERT_EQ(TL_readKojin(utl, &info, 1025), 0);
    EXPECT_STREQ(info.name, "Extended");
    ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  }
}

TEST_F(LifecycleTest, CompactionCleansCutDoubleByteTexts) {
  TelBuilder b;
  Kojin k;
  k.texts[0] = "Name\x82";                                         // ends on a lead byte
  k.texts[2] = std::string(39, 'c') + "\x82\xa0" + std::string(40, 'd');  // 81 bytes, lead at 39
  k.texts[5] = "ok\x82\xa0";
  b.Individual(0, 0x01, KojinBytes(k));
  OpenBytes(b.Build());
  ASSERT_EQ(TL_writeOkonomi(utl, 2, "x"), 0);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
  KojinInfo info{};
  ASSERT_EQ(TL_readKojin(utl, &info, 1), 0);
  EXPECT_STREQ(info.name, "Name");
  EXPECT_EQ(std::strlen(info.company), 79u);
  EXPECT_STREQ(info.extra5, "ok\x82\xa0");
}

// Only a company text of exactly 81 bytes with a lead byte at index 39 is cut, to 79 bytes or, when
// that leaves a lead byte last, to 78.
TEST_F(LifecycleTest, CompactionCutsOnlyThe81ByteCompanyWithALeadByteAt39) {
  const std::string dbcs = "\x82\xa0";
  struct Case {
    std::string company;
    size_t length;
  } cases[] = {
      {std::string(39, 'c') + dbcs + std::string(40, 'd'), 79},
      {std::string(39, 'c') + dbcs + std::string(37, 'd') + dbcs + "e", 78},
      {std::string(81, 'c'), 81},
      {std::string(39, 'c') + dbcs + std::string(39, 'd'), 80},
      {std::string(38, 'c') + dbcs + std::string(41, 'd'), 81},
  };
  TelBuilder b;
  for (uint16_t slot = 0; slot < std::size(cases); ++slot) {
    Kojin k;
    k.texts[0] = "N" + std::to_string(slot);
    k.texts[2] = cases[slot].company;
    b.Individual(slot, 0x01, KojinBytes(k));
  }
  OpenBytes(b.Build());
  ASSERT_EQ(TL_writeOkonomi(utl, 2, "x"), 0);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
  for (uint16_t slot = 0; slot < std::size(cases); ++slot) {
    KojinInfo info{};
    ASSERT_EQ(TL_readKojin(utl, &info, static_cast<WORD>(slot + 1)), 0) << slot;
    EXPECT_EQ(std::string(info.company), cases[slot].company.substr(0, cases[slot].length)) << slot;
  }
}

TEST_F(LifecycleTest, FailedCloseLeavesTheBookIntactAndOpen) {
  const std::vector<uint8_t> original = SmallBook();
  OpenBytes(original);
  WORD id = 0;
  KojinInfo added = MakeKojin("New", "new");
  ASSERT_EQ(TL_writeKojin(utl, &added, &id, -1), 0);
  // Fail at several points of the compaction: the first record, mid-way, the index regions.
  for (long long budget : {0LL, 100LL, 160000LL}) {
    SCOPED_TRACE(budget);
    files->FailWritesAfter(budget);
    EXPECT_EQ(TL_closeDataBase(utl, 0), -1);
    EXPECT_EQ(LastError().category, 40);
    EXPECT_EQ(LastError().code, 30);
    files->StopFailing();
    EXPECT_EQ(ReadFile(Path("book.tel")), original);
    KojinInfo k{};
    ASSERT_EQ(TL_readKojin(utl, &k, id), 0);  // still open, the new entry still there
    EXPECT_STREQ(k.name, "New");
  }
  files->failReplace = true;
  EXPECT_EQ(TL_closeDataBase(utl, 0), -1);
  files->failReplace = false;
  EXPECT_EQ(ReadFile(Path("book.tel")), original);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  EXPECT_TRUE(LeftoverFiles().empty());
  ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
  WORD individuals = 0, groups = 0;
  TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 3);
}

TEST_F(LifecycleTest, FailedWorkingCopyKeepsTheBookReadable) {
  OpenBytes(SmallBook());
  files->FailWritesAfter(1000);
  WORD id = 0;
  KojinInfo added = MakeKojin("New", "new");
  EXPECT_EQ(TL_writeKojin(utl, &added, &id, -1), -1);
  EXPECT_EQ(LastError().category, 25);
  files->StopFailing();
  KojinInfo k{};
  EXPECT_EQ(TL_readKojin(utl, &k, 1), 0);
  EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(LifecycleTest, EntryPointsNeedAnOpenBookAndWalksEndAtClose) {
  WORD n = 0, total = 0;
  KojinInfo k{};
  SrchData s{};
  EXPECT_EQ(TL_closeDataBase(utl, 0), -1);
  EXPECT_EQ(LastError().category, 40);
  EXPECT_EQ(LastError().code, 16);
  EXPECT_EQ(TL_readKojin(utl, &k, 1), -1);
  EXPECT_EQ(TL_beginSRCH(utl, &total), -1);
  EXPECT_EQ(TL_openTag(utl, 0x01), -1);
  EXPECT_EQ(TL_readDataCount(utl, &n, &n), -1);
  EXPECT_EQ(TL_getFileVersion(utl), -1);

  OpenBytes(SmallBook());
  ASSERT_EQ(TL_beginSRCH(utl, &total), 0);
  ASSERT_EQ(TL_openTag(utl, 0x0B), 0);
  ASSERT_EQ(TL_openGroup(utl, 16385), 0);
  ASSERT_EQ(TL_closeDataBase(utl, 0), 0);
  ASSERT_EQ(TL_openDataBase(utl, Path("book.tel").c_str()), 0);
  EXPECT_EQ(TL_readSrchData(utl, &s), -1);
  EXPECT_EQ(TL_readTagData(utl, &s, 0x0B), -1);
  EXPECT_EQ(TL_readGroupMember(utl, &s), -1);
  EXPECT_EQ(TL_beginSRCH(utl, &total), 0);  // the old walk is over, a new one may start
}

}  // namespace
}  // namespace phone_test
