/*
 * Checks the table that maps TrueType faces to device fonts, and the file that lists the system's
 * TrueType faces. A table is a run of zero-terminated strings, face and device in turn, closed by
 * an empty string; Table builds such a block and Units takes it apart for comparison. Tables are
 * stored as printer data through printer_, while the default one comes from the model behind ddd_.
 * The list tests set the fonts with SetFontList, run SetSystemTrueTypeFontList and read the file
 * back from the host.
 */
#include "core/fontsub/sys_tt_list.h"
#include "core/fontsub/tt_subst_table.h"

#include "driver_fixture.h"
#include "platform/gdi/font_enum.h"
#include "platform/spool/spooler.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Units(LPCWSTR table) {
  std::vector<std::u16string> out;
  // Each step skips the string just added and its zero, so 5 + 1 units for Arial. The closing
  // empty string ends the loop, which means the table must have one.
  for (LPCWSTR p = table; *p != u'\0'; p += out.back().size() + 1) out.emplace_back(p);
  return out;
}

// The caller frees the block with GlobalFree. The units X and A become X 0 A 0 0, which is five
// characters or 10 bytes.
LPWSTR Table(const std::vector<std::u16string>& units) {
  std::u16string flat;
  for (const std::u16string& unit : units) flat += unit + u'\0';
  flat += u'\0';
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, flat.size() * 2));
  // copy adds no terminator of its own; the closing zero is already part of flat.
  flat.copy(block, flat.size());
  return block;
}

class FontSubstTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    // This has to match the name that OpenModel gives its printer. That handle was opened without
    // asking for any access, so the tests open a second one with full access for writing printer
    // data.
    std::u16string name = u"P " + std::u16string(kvt::test::kColorModel);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  }
  void TearDown() override {
    // Withdraws the font list a test has set, so that it does not carry over into the next test.
    kvt::test::SetFontList(std::nullopt);
    ClosePrinter(printer_);
    DriverTest::TearDown();
  }
  std::vector<BYTE> ListFile() {
    std::string host = kvt::HostPath(GetSysTTFListFileName());
    std::string text = ReadHostFile(host);
    return std::vector<BYTE>(text.begin(), text.end());
  }

  CdddHandle* ddd_ = nullptr;
  HANDLE printer_ = nullptr;
};

TEST_F(FontSubstTest, DefaultTableFollowsTheFontRecords) {
  LPWSTR table = ttsb_DefaultTrueTypeSubstTable(ddd_);
  ASSERT_NE(table, nullptr);
  std::vector<std::u16string> units = Units(table);
  const std::vector<std::u16string> expected = {u"Arial",           u"Ormix Sans",  u"Helvetica",   u"Ormix Sans",
                                                u"Arial Black",     u"Ormix Sans Bold", u"Times New Roman",
                                                u"Ormix Serif",     u"Courier New", u"Ormix Mono",  u"Courier",
                                                u"Ormix Mono"};
  // Only the first six pairs are compared; the model may supply more after them.
  ASSERT_GE(units.size(), expected.size());
  EXPECT_EQ(std::vector<std::u16string>(units.begin(), units.begin() + 12), expected);
  EXPECT_EQ(std::u16string(ttsb_FindTrueTypeSubstTable(table, u"Courier")), u"Ormix Mono");
  // The search is case-sensitive, so the lower-case spelling of a listed face finds nothing.
  EXPECT_EQ(ttsb_FindTrueTypeSubstTable(table, u"courier"), nullptr);

  // Nothing stored: the current table is the default; the upgrade stores it once.
  LPWSTR current = ttsb_CurrentTrueTypeSubstTable(printer_, 0);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(Units(current), units);
  // This variant does not fall back to the default, which lets the test tell a stored table from a
  // computed one.
  EXPECT_EQ(ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer_, 0), nullptr);
  ASSERT_TRUE(UpgradeTrueTypeSubstTable(printer_, 0, ddd_));
  LPWSTR stored = ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer_, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(ttsb_TableBytes(stored), ttsb_TableBytes(table));
  // The three tables are separate blocks, and each is the caller's to free.
  for (LPWSTR block : {table, current, stored}) GlobalFree(block);
}

TEST_F(FontSubstTest, ModifyKeepsPlacesAndStoredTableRoundTrips) {
  LPWSTR table = Table({u"X", u"A", u"Y", u"A", u"Z", u"B"});
  struct Case {
    const char16_t* face;
    const char16_t* device;
    std::vector<std::u16string> result;
  };
  // A known face gets its new device in place, a new face is added at the end, and a null device
  // removes the pair. Removing an unknown face gives an equal table. Device A stands in two pairs,
  // so changing Y must leave X's pair alone.
  const std::vector<Case> cases = {
      {u"Y", u"B", {u"X", u"A", u"Y", u"B", u"Z", u"B"}},
      {u"X", nullptr, {u"Y", u"A", u"Z", u"B"}},
      {u"W", u"C", {u"X", u"A", u"Y", u"A", u"Z", u"B", u"W", u"C"}},
      {u"Q", nullptr, {u"X", u"A", u"Y", u"A", u"Z", u"B"}},
  };
  for (const Case& c : cases) {
    // The result is a new block and the input stays as it was, which is why all cases can start
    // from the same table.
    LPWSTR modified = ttsb_ModifyTrueTypeSubstTable(table, c.face, c.device);
    ASSERT_NE(modified, nullptr);
    EXPECT_EQ(Units(modified), c.result);
    GlobalFree(modified);
  }
  ASSERT_TRUE(ttsb_SetTrueTypeSubstTable(printer_, 0, table));
  LPWSTR stored = ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer_, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(Units(stored), Units(table));
  GlobalFree(stored);
  // A stored table that does not end inside its bytes is not used.
  const char16_t broken[] = {u'X', 0, u'A'};
  // A valid table is stored first, so that the two writes below replace its data and its size and
  // leave the rest of the stored state intact.
  ASSERT_TRUE(ttsb_SetTrueTypeSubstTable(printer_, 0, table));
  HANDLE p = printer_;
  ASSERT_EQ(SetPrinterDataW(p, const_cast<LPWSTR>(u"FontSubTable1"), REG_BINARY,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(broken)), sizeof broken),
            0u);
  // The stored size is made to agree with the 6 bytes, so the table is refused for its missing end
  // and not for a wrong length.
  DWORD size = sizeof broken;
  ASSERT_EQ(SetPrinterDataW(p, const_cast<LPWSTR>(u"FontSubTableSize"), REG_DWORD, reinterpret_cast<LPBYTE>(&size), 4),
            0u);
  EXPECT_EQ(ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer_, 0), nullptr);
  GlobalFree(table);
}

TEST_F(FontSubstTest, ListFileHoldsEachTrueTypeFaceOnce) {
  // Fixed is the one face not marked as TrueType and must not reach the file.
  kvt::test::SetFontList(std::vector<kvt::test::FontFace>{
      {u"Arial", u"Regular", u"Arial", true},
      {u"Arial", u"Bold", u"Arial Bold", true},
      {u"Arial", u"Bold", u"Arial Bold", true},  // reported twice
      {u"Fixed", u"Regular", u"Fixed", false},
  });
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  std::vector<BYTE> file = ListFile();
  // The names take 6 + 11 characters with their zeros and one more for the closing zero: 18
  // characters or 36 bytes. The 4 bytes in front begin with that 36, low byte first.
  ASSERT_EQ(file.size(), 40u);
  EXPECT_EQ(file[0] | file[1] << 8, 36);
  std::u16string names(reinterpret_cast<const char16_t*>(file.data() + 4), 18);
  // The length is given because the literal holds zeros; without it the string would end after the
  // first Arial.
  EXPECT_EQ(names, std::u16string(u"Arial\0Arial Bold\0\0", 18));
  // The faces are enumerated on the desktop's device context, which is given back afterwards;
  // without a device context nothing is enumerated.
  UiFontInfo work;
  ASSERT_TRUE(uiEnumTrueTypeFaces(&work));
  EXPECT_EQ(work.names, (std::vector<std::u16string>{u"Arial", u"Arial Bold"}));
  EXPECT_EQ(work.dc, nullptr);
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 1; }, 0),
            0);
}

// A module load that finds the list it would write leaves the file alone; other fonts, a damaged
// file or a link at its name are written over.
TEST_F(FontSubstTest, TheListFileIsWrittenOnlyWhenItsContentChanges) {
  const std::string list = kvt::HostPath(GetSysTTFListFileName());
  struct stat before {}, after {};
  // lstat looks at the name itself and does not follow a link. A failed call gives 0 in place of
  // an inode number.
  const auto inode = [&list](struct stat* info) { return ::lstat(list.c_str(), info) == 0 ? info->st_ino : 0; };
  kvt::test::SetFontList(std::vector<kvt::test::FontFace>{{u"Arial", u"Regular", u"Arial", true}});
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  const ino_t first = inode(&before);
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  EXPECT_EQ(inode(&after), first);  // the same file: it was not written again
  // Kept as the reference for the later steps, which return to the same single font.
  const std::vector<BYTE> arial = ListFile();

  kvt::test::SetFontList(std::vector<kvt::test::FontFace>{{u"Tahoma", u"Regular", u"Tahoma", true}});
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  EXPECT_NE(ListFile(), arial);

  kvt::test::SetFontList(std::vector<kvt::test::FontFace>{{u"Arial", u"Regular", u"Arial", true}});
  WriteHostFile(list, "damaged");
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  EXPECT_EQ(ListFile(), arial);

  // A link to a file that holds the very list is replaced all the same: the list is no link.
  const std::string target = root() + "/same-list.bin";
  WriteHostFile(target, std::string(arial.begin(), arial.end()));
  ::unlink(list.c_str());
  ASSERT_EQ(::symlink(target.c_str(), list.c_str()), 0);
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  // The comma operator makes lstat fill after before st_mode is read.
  EXPECT_FALSE(S_ISLNK((::lstat(list.c_str(), &after), after.st_mode)));
  EXPECT_EQ(ListFile(), arial);
}

TEST_F(FontSubstTest, OversizedListLeavesAnEmptyFileAndLinksAreReplaced) {
  std::vector<kvt::test::FontFace> faces;
  // One family of 9000 faces with full names of 63 characters (the most a name holds): 1.15 MB.
  for (int i = 0; i < 9000; ++i) {
    // The first character differs for each face, so none is dropped as a duplicate. With its zero
    // a name takes 64 characters, and 9000 x 128 bytes make 1,152,000.
    std::u16string name = std::u16string(1, static_cast<char16_t>(0x4E00 + i)) + std::u16string(62, u'x');
    faces.push_back({u"Big", name, name, true});
  }
  kvt::test::SetFontList(faces);
  EXPECT_FALSE(SetSystemTrueTypeFontList(nullptr));
  EXPECT_TRUE(ListFile().empty());

  // A link planted at the list's name is replaced, and its target left alone.
  const std::string target = root() + "/target.txt";
  WriteHostFile(target, "keep");
  const std::string list = kvt::HostPath(GetSysTTFListFileName());
  ::unlink(list.c_str());
  ASSERT_EQ(::symlink(target.c_str(), list.c_str()), 0);
  kvt::test::SetFontList(std::vector<kvt::test::FontFace>{{u"Arial", u"Regular", u"Arial", true}});
  ASSERT_TRUE(SetSystemTrueTypeFontList(nullptr));
  EXPECT_EQ(ReadHostFile(target), "keep");
  // 4 bytes in front, then Arial with its zero and the closing zero: 7 characters or 14 bytes.
  EXPECT_EQ(ListFile().size(), 4u + 14);
}

}  // namespace
