/*
 * Checks that a favourite written to an ini file and read back is the same favourite, and that
 * damaged files are refused. The export takes a devmode plus the margins stored under a favourite
 * index, and the import turns the file into a stored favourite under another index, so the tests
 * compare the two through the store. One fixed path serves the whole suite, reached both by the
 * profile calls and as a host file. Set-up builds the base favourites first, so indexes 1 to 4 are
 * taken and the tests work on 5 and 6. The margin parser is tested at the end without a printer.
 */
#include "favourites/fav_file.h"

#include "core/devmode/ddm_access.h"
#include "favourites/fav_base.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_margins.h"
#include "fav_fixture.h"
#include "platform/win/path_map.h"
#include "platform/win/profile.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kvt::test::FavouritesTest;

constexpr char16_t kPath[] = u"C:\\favourite.ini";

// Widens byte by byte, which is right for ASCII; the callers pass the decimal digits from DmaId.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class FavouriteFileTest : public FavouritesTest {
 protected:
  void SetUp() override {
    FavouritesTest::SetUp();
    // The list starts as nothing but end marks, so the build begins with no listed favourites, and
    // the extra entry leaves room for a mark behind capacity_ indexes.
    std::vector<WORD> list(capacity_ + 1, 0);
    ASSERT_EQ(CreateCurrentUserBaseSel(printer_, ddd_, u"P", list.data(), capacity_), TRUE);
  }
  // An item's section in the file is named by its DmaID in decimal, so the tests derive the name
  // from the DDMID. A failed conversion is reported but does not stop the test.
  std::string DmaId(DDMID id) {
    WORD dma = 0;
    EXPECT_EQ(qvLib_ConvertFuncIDtoDmaID(id, &dma), TRUE) << id;
    return std::to_string(dma);
  }
  // A frame the import accepts: header first, comment section second, with the versions of the
  // current devmode. Cases append their own sections to it. Size counts characters with the
  // terminator, so the one-letter comment "c" has Size 2.
  std::string Header() {
    return "[Header]\nModel Name=Ormix MF-C4500\nDRVVersion=" + std::to_string(current()->wDriverVersion) +
           "\nDDMVersion=" + std::to_string(current()->wStructVersion) +
           "\nSel Name=Imported\n[Sel Comment]\nSize=2\nString1=c\nNum=1\n";
  }
  // Imports the file at kPath into the given index. The devmode buffer is dropped afterwards, so
  // tests look at the result through the store. The comment comes back as a global block that
  // belongs to the caller and is freed here even when the test does not ask for it; a null one
  // leaves *comment as it was. The name buffer starts zeroed, so copying it is valid after a
  // refused import too.
  BOOL Import(int index, std::u16string* name = nullptr, std::u16string* comment = nullptr) {
    std::vector<BYTE> out(kDevmodeLongSize);
    WCHAR n[kFileNameChars + 1] = {};
    LPWSTR c = nullptr;
    const BOOL ok = fav_ReadUserSelFile(printer_, ddd_, current(), pd(), kPath, index,
                                        reinterpret_cast<KVTDEVMODE*>(out.data()), n, &c);
    if (name != nullptr) *name = n;
    if (comment != nullptr && c != nullptr) *comment = c;
    if (c != nullptr) GlobalFree(c);
    return ok;
  }
  // A user favourite at index 5 with the margin of one paper (portrait, UI order).
  void SaveWithMargin(KVTDEVMODE* devmode, const char16_t* name, const char16_t* paper, const LONG margins[4]) {
    const DWORD user = kFavoriteUser;
    ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 5, devmode, name, u"", &user), TRUE);
    // The margin is stored as entry 1, and the number of entries is a value of its own that has to
    // be written separately.
    ASSERT_EQ(SaveCurrentUserUserSelPpMgnbyPaperID(printer_, ddd_, 5, 1, paper, margins), TRUE);
    ASSERT_EQ(SaveCurrentUserUserSelPpMgnNum(printer_, ddd_, 5, 1), TRUE);
  }
  // Loads the favourite for its name alone, with null for the devmode, comment and flag, so the
  // answer is simply whether the store finds it loadable.
  bool Stored(int index) {
    WCHAR name[kFavNameChars + 1];
    return LoadCurrentUserUserSel(printer_, ddd_, current(), pd(), index, nullptr, name, nullptr, nullptr,
                                  capacity_) != FALSE;
  }
  // The default is empty, so a missing section, a missing key and an empty value look alike to the
  // caller. Text longer than 299 characters would be cut by the buffer.
  std::u16string Profile(const char16_t* section, const char16_t* key) {
    WCHAR buffer[300];
    const DWORD n = GetPrivateProfileStringW(section, key, u"", buffer, 300, kPath);
    return std::u16string(buffer, n);
  }
};

TEST_F(FavouriteFileTest, ExportThenImportGivesTheSameFavourite) {
  // A copy is changed instead of current(), because the export is given both and writes the items
  // in which they differ.
  std::vector<BYTE> fav(dm(), dm() + kDevmodeLongSize);
  SetItem(fav.data(), 0x000C, 3);
  SetItem(fav.data(), 0x0010, 2);
  SetItem(fav.data(), 0x0183, 1);
  const WCHAR* box = u"9876";
  DWORD type = 0, size = 0;
  ULONG_PTR old = 0;
  // The read supplies the item's type for the write below. The size passed there is in bytes with
  // the terminator: "9876" takes (4 + 1) * 2 = 10. A text value is handed over as the address of
  // the pointer to it.
  ASSERT_EQ(ddm_GetValue(0x01B4, fav.data(), pd(), &type, &size, &old), 0);
  ASSERT_EQ(type, DdmTypeWStr);
  ASSERT_EQ(ddm_SetValue(0x01B4, fav.data(), pd(), type, 10, &box), 0);
  auto* f = reinterpret_cast<KVTDEVMODE*>(fav.data());
  // The order is top, bottom, right, left: 11, 12, 13, 14 has to appear in the file as
  // L14,R13,T11,B12.
  const LONG margins[4] = {11, 12, 13, 14};
  SaveWithMargin(f, u"Trip", u"9", margins);

  // Outer blanks and quotes are what a plain profile read strips, and the line break has to be
  // split over two parts, so this text comes back whole only if the export protects it.
  const std::u16string comment = u"  first line\r\n\"quoted\" second  ";
  ASSERT_EQ(fav_WriteUserSelFile(printer_, ddd_, current(), pd(), f, 5, u"Trip", comment.c_str(), kPath), TRUE);
  const std::string file = ReadHostFile(kvt::HostPath(kPath));
  // The raw file is searched instead of one section, so the box password would be found wherever
  // it had been written.
  EXPECT_EQ(file.find("9876"), std::string::npos);
  EXPECT_EQ(Profile(u"Header", u"FavoriteFileVersion"), u"100");
  EXPECT_EQ(Profile(u"Sel Comment", u"Num"), u"2");
  EXPECT_EQ(Profile(u"Paper Margin", u"9"), u"L14,R13,T11,B12");
  EXPECT_EQ(Profile(Wide(DmaId(0x000C)).c_str(), u"Data"), u"3");

  std::u16string name, back;
  ASSERT_EQ(Import(6, &name, &back), TRUE);
  EXPECT_EQ(name, u"Trip");
  EXPECT_EQ(back, comment);
  std::vector<BYTE> a = LoadDevmode(5), b = LoadDevmode(6);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // The password stays behind: the favourite read back differs by it alone.
  EXPECT_EQ(ddm_CompFavoriteDevmode(a.data(), b.data(), pd()), FALSE);
  fav_ClearPasswords(reinterpret_cast<KVTDEVMODE*>(a.data()));
  EXPECT_EQ(ddm_CompFavoriteDevmode(a.data(), b.data(), pd()), TRUE);
  HKEY key = nullptr;
  // The margins are read under the imported index 6, which shows that they went through the file
  // and were put back into UI order.
  ASSERT_EQ(OpenCurrentUserUserSelPpMgn(printer_, ddd_, &key, 6), TRUE);
  LONG read[4] = {};
  EXPECT_EQ(GetCurrentUserUserSelPpMgnbyPaperID(printer_, key, u"9", 1, read), TRUE);
  RegCloseKey(key);
  EXPECT_EQ(std::vector<LONG>(read, read + 4), std::vector<LONG>(margins, margins + 4));
}

// Paths the user chose (the address book, the stored form, the default file name) and the version
// items go into the file like any other setting that differs, and come back.
TEST_F(FavouriteFileTest, EveryDifferingItemButTheSkippedOnesIsWritten) {
  std::vector<BYTE> fav(dm(), dm() + kDevmodeLongSize);
  struct Text {
    DDMID id;
    const char16_t* value;
  } texts[] = {{0x0707, u":C:\\books\\office.tel"}, {0x0726, u"C:\\Forms\\letter.zfd"}, {0x0177, u"Trip"},
               {0x0176, u"C:\\x.tmp"}};
  for (const Text& t : texts) {
    const WCHAR* value = t.value;
    ASSERT_EQ(ddm_SetValue(t.id, fav.data(), pd(), DdmTypeWStr, static_cast<DWORD>((std::u16string(t.value).size() + 1) * 2),
                           &value),
              0);
  }
  SetItem(fav.data(), 0x0701, 0x5020);
  auto* f = reinterpret_cast<KVTDEVMODE*>(fav.data());
  const DWORD user = kFavoriteUser;
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 5, f, u"Paths", u"", &user), TRUE);
  ASSERT_EQ(fav_WriteUserSelFile(printer_, ddd_, current(), pd(), f, 5, u"Paths", u"", kPath), TRUE);
  // A text without a line break is a single part, so Num is 1 if the section was written at all.
  for (DDMID id : {0x0707, 0x0726, 0x0177}) EXPECT_EQ(Profile(Wide(DmaId(id)).c_str(), u"Num"), u"1") << id;
  // Numbers are written in decimal: 0x5020 is 20512.
  EXPECT_EQ(Profile(Wide(DmaId(0x0701)).c_str(), u"Data"), u"20512");
  EXPECT_EQ(Profile(Wide(DmaId(0x0176)).c_str(), u"Num"), u"");  // the document-property file is skipped
  ASSERT_EQ(Import(6), TRUE);
  ItemOperand form;
  std::vector<BYTE> imported = LoadDevmode(6);
  ASSERT_TRUE(fav_ReadOperand(0x0726, imported.data(), pd(), &form));
  EXPECT_EQ(form.text, u"C:\\Forms\\letter.zfd");
}

TEST_F(FavouriteFileTest, ExportFileMatchesTheGoldenFile) {
  std::vector<BYTE> fav(dm(), dm() + kDevmodeLongSize);
  SetItem(fav.data(), 0x000C, 2);
  SetItem(fav.data(), 0x0140, 1);
  SetItem(fav.data(), 0x0183, 1);
  auto* f = reinterpret_cast<KVTDEVMODE*>(fav.data());
  const LONG margins[4] = {50, 60, 70, 80};
  SaveWithMargin(f, u"Golden", u"8", margins);
  ASSERT_EQ(fav_WriteUserSelFile(printer_, ddd_, current(), pd(), f, 5, u"Golden", u"Two lines\r\n and a blank", kPath),
            TRUE);
  const std::string golden = KVT_SOURCE_DIR "/tests/ui/favourites/data/favourite_golden.ini";
  // With KVT_UPDATE_GOLDEN set, the golden file is replaced by the present output before the
  // comparison. Such a run compares the output with itself, so the changed golden file has to be
  // looked over by hand.
  if (std::getenv("KVT_UPDATE_GOLDEN") != nullptr) WriteHostFile(golden, ReadHostFile(kvt::HostPath(kPath)));
  EXPECT_EQ(ReadHostFile(kvt::HostPath(kPath)), ReadHostFile(golden));
}

TEST_F(FavouriteFileTest, TextPartsSplitAtLineEnds) {
  ASSERT_EQ(local_saveUserSelFileString(u"T", DdmTypeWStr, u"a\r\nb", kPath), TRUE);
  // Size covers the whole text, not the parts: a, CR, LF, b and the terminator make 5, although
  // the file keeps just "a" and "b".
  EXPECT_EQ(Profile(u"T", u"Size"), u"5");
  EXPECT_EQ(Profile(u"T", u"String1"), u"a");
  EXPECT_EQ(Profile(u"T", u"String2"), u"b");
  EXPECT_EQ(Profile(u"T", u"Num"), u"2");
  // The parts are joined with CR LF again. The returned text is a global block the caller frees,
  // and null means that the section was refused.
  LPWSTR text = local_CheckUserSelFileString(u"T", kPath, 10);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"a\r\nb");
  GlobalFree(text);
  EXPECT_EQ(local_CheckUserSelFileString(u"T", kPath, 2), nullptr);  // longer than the item holds
  // The two writers do not stand in for each other: the text writer refuses a numeric type and the
  // value writer refuses a text type.
  EXPECT_EQ(local_saveUserSelFileString(u"T", DdmTypeI16, u"x", kPath), FALSE);
  EXPECT_EQ(local_saveUserSelFileValue(u"T", DdmTypeWStr, u"x", kPath), FALSE);
}

TEST_F(FavouriteFileTest, HostileFilesAreRefusedAndChangeNothing) {
  const std::string copies = DmaId(0x000C), duplex = DmaId(0x0010), stamp = DmaId(0x0129);
  std::string manySections;
  // Each name has five digits, so with terminators the list of section names needs 600 * 6 = 3600
  // characters for these sections alone.
  for (int i = 0; i < 600; ++i) manySections += "[" + std::to_string(10000 + i) + "]\nData=1\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"no header", "[Sel Comment]\nSize=2\nString1=c\nNum=1\n"},
      {"other model", "[Header]\nModel Name=Ormix P-M2200\nDRVVersion=1\nDDMVersion=1\nSel Name=x\n[Sel Comment]\nSize=2\nString1=c\nNum=1\n"},
      {"bad version", "[Header]\nModel Name=Ormix MF-C4500\nDRVVersion=abc\nDDMVersion=1\nSel Name=x\n[Sel Comment]\nSize=2\nString1=c\nNum=1\n"},
      {"long name", "[Header]\nModel Name=Ormix MF-C4500\nDRVVersion=1\nDDMVersion=1\nSel Name=" + std::string(40, 'n') + "\n[Sel Comment]\nSize=2\nString1=c\nNum=1\n"},
      {"huge Num", Header() + "[" + stamp + "]\nSize=2\nString1=x\nNum=99999999\n"},
      {"Num beyond lines", Header() + "[" + stamp + "]\nSize=2\nString1=x\nNum=3\n"},
      {"unknown section", Header() + "[65000]\nData=1\n"},
      {"not a number", Header() + "[abc]\nData=1\n"},
      {"path item", Header() + "[" + DmaId(0x0176) + "]\nSize=2\nString1=C:\\x\nNum=1\n"},
      // The first two sections are taken as the header and the comment by their place.
      {"item before the comment", "[Header]\nModel Name=Ormix MF-C4500\nDRVVersion=1\nDDMVersion=1\nSel Name=x\n[" + copies +
                                      "]\nData=4\n[Sel Comment]\nSize=2\nString1=c\nNum=1\n"},
      {"out of range", Header() + "[" + copies + "]\nData=70000\n"},
      {"not a choice", Header() + "[" + duplex + "]\nData=9\n"},
      {"long text", Header() + "[" + stamp + "]\nSize=2\nString1=" + std::string(400, 's') + "\nNum=1\n"},
      {"unknown paper", Header() + "[Paper Margin]\n9999=L1,R2,T3,B4\n"},
      {"bad margin line", Header() + "[Paper Margin]\n9=L1,R2,T3\n"},
      {"cut section list", Header() + manySections},
  };
  // One index serves all cases, because a refused import has to leave it empty for the next one.
  // The margin count is checked beside the favourite, so margins written before a late refusal
  // would show as well.
  for (const Case& c : cases) {
    WriteHostFile(kvt::HostPath(kPath), c.text);
    EXPECT_EQ(Import(6), FALSE) << c.what;
    EXPECT_FALSE(Stored(6)) << c.what;
    EXPECT_EQ(GetCurrentUserUserSelPpMgnNum(printer_, ddd_, 6), 0u) << c.what;
  }
  // The same frame with sound values is taken, a box password section with it.
  WriteHostFile(kvt::HostPath(kPath), Header() + "[" + copies + "]\nData=4\n[" + duplex + "]\nData=2\n[" + stamp +
                                           "]\nSize=6\nString1=DRAFT\nNum=1\n[" + DmaId(0x01B4) +
                                           "]\nSize=5\nString1=4321\nNum=1\n[Paper Margin]\n9=L1,R2,T3,B4\n");
  // This import uses the index the refused files were aimed at. Its success shows that the cases
  // built on Header() failed on what they append, not on the frame or the index.
  ASSERT_EQ(Import(6), TRUE);
  std::vector<BYTE> imported = LoadDevmode(6);
  EXPECT_EQ(Item(imported.data(), 0x000C), 4u);
  ItemOperand name, password;
  ASSERT_TRUE(fav_ReadOperand(0x0129, imported.data(), pd(), &name));
  EXPECT_EQ(name.text, u"DRAFT");
  // The two directions differ here: the export leaves the box password out, but the import accepts
  // one that a file carries.
  ASSERT_TRUE(fav_ReadOperand(0x01B4, imported.data(), pd(), &password));
  EXPECT_EQ(password.text, u"4321");
  EXPECT_EQ(GetCurrentUserUserSelPpMgnNum(printer_, ddd_, 6), 1u);
}

TEST_F(FavouriteFileTest, FreeIndexSkipsListedAndStoredIndexes) {
  const WORD used[] = {3, 5};
  // The stored list holds 1..4 (the base favourites).
  EXPECT_EQ(fav_GetNoUseUserSelIndex(printer_, ddd_, used, 2, capacity_), 6);
  // With a limit of 4 the stored base favourites fill the range. No free index is reported as 0
  // here, whereas CreateFavoriteIndex reports it as -1.
  EXPECT_EQ(fav_GetNoUseUserSelIndex(printer_, ddd_, nullptr, 0, 4), 0);
}

TEST(FavouriteFileMargins, MarginValuesFollowTheirLetters) {
  LONG v = 0;
  EXPECT_EQ(local_CheckFilePaperMarginValue(u"L-5,R2,T3,B4", u'L', u',', &v), TRUE);
  EXPECT_EQ(v, -5);
  // The last value on the line ends at the end of the text and needs no separator after it.
  EXPECT_EQ(local_CheckFilePaperMarginValue(u"L-5,R2,T3,B4", u'B', u',', &v), TRUE);
  EXPECT_EQ(v, 4);
  // Three refusals follow: a stray character after the digits, a number too large for a LONG, and
  // a letter that the line does not contain.
  EXPECT_EQ(local_CheckFilePaperMarginValue(u"L1,R2x,T3,B4", u'R', u',', &v), FALSE);
  EXPECT_EQ(local_CheckFilePaperMarginValue(u"L1,R99999999999,T3", u'R', u',', &v), FALSE);
  EXPECT_EQ(local_CheckFilePaperMarginValue(u"L1", u'T', u',', &v), FALSE);
}

}  // namespace
