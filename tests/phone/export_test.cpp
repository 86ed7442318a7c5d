// Export to CSV and to a second phone book: line layout, quoting, group expansion, and a target
// that stays untouched whenever the export fails.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "phone_harness.h"
#include "tel_builder.h"

namespace phone_test {
namespace {

class ExportTest : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    ASSERT_EQ(TL_createDataBase(utl, Path("book.tel").c_str()), 0);
  }
  WORD Put(KojinInfo k, WORD id = 0) {
    EXPECT_EQ(TL_writeKojin(utl, &k, &id, -1), 0);
    return id;
  }
  std::string Text(const std::string& path) const {
    const std::vector<uint8_t> b = ReadFile(path);
    return std::string(b.begin(), b.end());
  }
  SHORT Export(std::vector<WORD> individuals, std::vector<WORD> groups, SHORT mode, const std::string& target,
               SHORT* empty = nullptr) {
    return TL_writeSrchData(utl, individuals.data(), static_cast<WORD>(individuals.size()), groups.data(),
                            static_cast<WORD>(groups.size()), mode, target.c_str(), empty);
  }
};

TEST_F(ExportTest, CsvLineOfOneIndividual) {
  KojinInfo k = MakeKojin("Doe, Jane", "doe", "0123");
  std::strcpy(k.company, "ACME");
  k.lineKind = 1;
  k.commMode = 1;
  const WORD id = Put(k);
  ASSERT_EQ(Export({id}, {}, 0, Path("out.csv")), 0);
  EXPECT_EQ(Text(Path("out.csv")), "K1,\"Doe, Jane\",doe,ACME,[Inline]0123,,,,,2,,,,,,0\r\n");
  EXPECT_TRUE(LeftoverFiles(false).empty());
}

// A group's members up to its first empty slot join the export; a text with a line break keeps it
// inside its quotes; the relay broadcast numbers end the line as they stand.
TEST_F(ExportTest, CsvGroupExpansionNumbersMembersByTheirLines) {
  Put(MakeKojin("Other", "o"), 3);
  KojinInfo seven = MakeKojin("Seven", "s");
  std::strcpy(seven.company, "Line\r\nbreak");
  std::strcpy(seven.relayStation, "R1");
  std::strcpy(seven.relayNumbers, "11,22");
  seven.relayOutput = 1;
  seven.commMode = 2;
  Put(seven, 7);
  Put(MakeKojin("Nine", "n"), 9);
  GroupInfo g = MakeGroup("Both", "b");
  const WORD members[] = {7, 0, 9, 0xFFFF};
  WORD gid = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &gid, 4, members), 0);
  GroupInfo none = MakeGroup("None", "z");
  WORD noneId = 0;
  ASSERT_EQ(TL_writeGroup(utl, &none, &noneId, 0, nullptr), 0);
  ASSERT_EQ(Export({3}, {gid, noneId}, 0, Path("out.csv")), 0);
  EXPECT_EQ(Text(Path("out.csv")),
            "K1,Other,o,,[Outline]0123,,,,,0,,,,,,0\r\n"
            "K2,Seven,s,\"Line\r\nbreak\",[Outline]0123,,,,,1,,,,,R1,1,11,22\r\n"
            "G1,Both,b,1,K2\r\n"
            "G2,None,z,0\r\n");

  // The caller's own choice of 9 is listed in the group's line although the expansion stopped short.
  ASSERT_EQ(Export({3, 9}, {gid}, 0, Path("out.csv")), 0);
  const std::string both = Text(Path("out.csv"));
  EXPECT_EQ(both.substr(both.find("G1")), "G1,Both,b,2,K2,K3\r\n");
}

// A group record that cannot be read ends only the expansion: the caller's individuals are written,
// and the group's line (read again) lists those of its members among them.
TEST_F(ExportTest, CsvGoesOnWithTheCallersIndividualsWhenAGroupCannotBeRead) {
  Put(MakeKojin("Seven", "s"), 7);
  Put(MakeKojin("Nine", "n"), 9);
  GroupInfo g = MakeGroup("Both", "b");
  const WORD members[] = {7, 9};
  WORD gid = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &gid, 2, members), 0);
  files->FailRead(1);
  ASSERT_EQ(Export({9}, {gid}, 0, Path("out.csv")), 0);
  EXPECT_EQ(Text(Path("out.csv")), "K1,Nine,n,,[Outline]0123,,,,,0,,,,,,0\r\nG1,Both,b,1,K1\r\n");
  ASSERT_EQ(Export({9}, {gid}, 0, Path("out.csv")), 0);
  EXPECT_EQ(Text(Path("out.csv")).substr(0, 9), "K1,Seven,");  // read, the group adds 7
}

TEST_F(ExportTest, CsvParsesAsRfc4180WithStrictCp932Texts) {
  KojinInfo k = MakeKojin("\x95\x5c \"quoted\"", "\x83\x41\x83\x43", "03\r\n1234");  // 表, then quotes
  std::strcpy(k.company, "line\nbreak, comma");
  std::strcpy(k.extra5, "cut\x82");  // ends inside a double-byte character
  const WORD id = Put(k);
  GroupInfo g = MakeGroup("\x83\x4f\x83\x8b\x81\x5b\x83\x76", "g,\"x\"");  // グループ
  const WORD members[] = {id};
  WORD gid = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &gid, 1, members), 0);
  ASSERT_EQ(Export({id}, {gid}, 2, Path("out.csv")), 0);

  // Python's csv module reads the file strictly as CP932 and prints each field's bytes in hex.
  const std::string script = Path("parse.py");
  std::ofstream(script) << "import csv, sys\n"
                           "with open(sys.argv[1], encoding='cp932', errors='strict', newline='') as f:\n"
                           "    for row in csv.reader(f, strict=True):\n"
                           "        print(' '.join(field.encode('cp932').hex() for field in row))\n";
  const std::string out = Path("parsed.txt");
  ASSERT_EQ(std::system(("python3 " + script + " " + Path("out.csv") + " > " + out).c_str()), 0);
  std::ifstream parsed(out);
  auto hex = [](const std::string& s) {
    std::string h;
    char b[3];
    for (unsigned char c : s) {
      std::snprintf(b, sizeof b, "%02x", c);
      h += b;
    }
    return h;
  };
  std::string line;
  ASSERT_TRUE(std::getline(parsed, line));
  std::istringstream fields(line);
  std::vector<std::string> row;
  for (std::string f; fields >> f;) row.push_back(f);
  // Empty fields print nothing, so compare the ones with content.
  EXPECT_EQ(row[0], hex("K1"));
  EXPECT_EQ(row[1], hex("\x95\x5c \"quoted\""));
  EXPECT_EQ(row[2], hex("\x83\x41\x83\x43"));
  EXPECT_EQ(row[3], hex("line\nbreak, comma"));
  EXPECT_EQ(row[4], hex("[Outline]03\r\n1234"));
  EXPECT_EQ(row[5], hex("cut"));
  ASSERT_TRUE(std::getline(parsed, line));
  EXPECT_EQ(line, hex("G1") + " " + hex("\x83\x4f\x83\x8b\x81\x5b\x83\x76") + " " + hex("g,\"x\"") + " " + hex("1") +
                      " " + hex("K1"));
  EXPECT_FALSE(std::getline(parsed, line));
}

TEST_F(ExportTest, PhoneBookExportDropsFavouritesAndOpensAsABook) {
  KojinInfo k = MakeKojin("Fav", "\x82\xa9");
  k.favourite = 3;
  std::strcpy(k.speedDial, "7");
  const WORD id = Put(k);
  Put(MakeKojin("Not chosen", "n"));
  ASSERT_EQ(TL_writeOkonomi(utl, 1, "Mine"), 0);
  GroupInfo g = MakeGroup("Empty", "e");
  const WORD members[] = {0, id};
  WORD gid = 0;
  ASSERT_EQ(TL_writeGroup(utl, &g, &gid, 2, members), 0);
  SHORT empty = 0;
  ASSERT_EQ(Export({}, {gid}, 1, Path("copy.tel"), &empty), 0);
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(Get16(ReadFile(Path("copy.tel")), 8), 0);  // the member after the empty first slot is not taken
  ASSERT_EQ(Export({id}, {gid}, 1, Path("copy.tel"), &empty), 0);

  const std::vector<uint8_t> f = ReadFile(Path("copy.tel"));
  EXPECT_EQ(std::string(f.begin(), f.begin() + 8), "RURU0200");
  EXPECT_EQ(Get16(f, 8), 1);
  EXPECT_EQ(Get16(f, 10), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[36])), "\x82\xa8\x8d\x44\x82\xdd\x82\x50");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[36 + 64])), "\x82\xa8\x8d\x44\x82\xdd\x82\x54");
  EXPECT_EQ(f[128], 1);
  EXPECT_EQ(f[129], 0x02);  // kana row kept, favourite dropped
  EXPECT_EQ(f[128 + 8], 0);  // the unchosen individual is not there
  EXPECT_EQ(Get32(f, 132), 160112u);

  FaxUtl* second = kvt::phone::CreateFaxUtl(*files, registry);
  ASSERT_EQ(TL_openDataBase(second, Path("copy.tel").c_str()), 0);
  KojinInfo back{};
  ASSERT_EQ(TL_readKojin(second, &back, id), 0);
  EXPECT_STREQ(back.name, "Fav");
  EXPECT_STREQ(back.speedDial, "7");
  EXPECT_EQ(back.favourite, 0);
  ASSERT_EQ(TL_openGroup(second, gid), 0);
  ASSERT_EQ(TL_closeDataBase(second, 0), 0);
  TL_DestroyFaxUtl(second);
}

TEST_F(ExportTest, FailedExportLeavesTheTargetUntouched) {
  const WORD id = Put(MakeKojin("A", "a"));
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  for (SHORT mode : {SHORT{0}, SHORT{1}}) {
    SCOPED_TRACE(mode);
    WriteFile(Path("target"), previous);
    files->FailWritesAfter(10);
    EXPECT_EQ(Export({id}, {}, mode, Path("target")), -1);
    files->StopFailing();
    EXPECT_EQ(ReadFile(Path("target")), previous);
    // Ids that name nothing refuse the export before anything is written.
    EXPECT_EQ(Export({id, 500}, {}, mode, Path("target")), -1);
    EXPECT_EQ(Export({id}, {16390}, mode, Path("target")), -1);
    EXPECT_EQ(Export({16385}, {}, mode, Path("target")), -1);
    EXPECT_EQ(ReadFile(Path("target")), previous);
    EXPECT_TRUE(LeftoverFiles(false).empty());
    ASSERT_EQ(Export({id}, {}, mode, Path("target")), 0);  // and a good one replaces it
    EXPECT_NE(ReadFile(Path("target")), previous);
  }
}

}  // namespace
}  // namespace phone_test
