// The recipient dialog library bridge over a page of the colour model's send sheet, with the
// stand-in library playing the user: what it is handed, and the list after each of its answers.
#include "fax/recip_library.h"
#include "framework/ui_fax_address.h"
#include "framework/page_fixture.h"
#include "platform/addons/faxrecip/faxrecip.h"
#include "platform/user/msgbox.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"
#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The bridge hands the send page's recipients to a dialog library and takes the library's answer
// back into the list. The library used here is steered through a registry key: the Script helpers
// store the result, count and records it is to answer with, and it stores what it was handed under
// names starting with "got", which Got and GotBytes read. A test therefore writes its script,
// calls local_uiOpenFaxRecipDialog and then checks the return value, the list, the message boxes
// and item 0x17C, which follows the size of the list.
constexpr int kSendPageTemplate = 4000;

// The copies write no terminator; the zeroed record supplies it, so a text must be shorter than
// its field.
FaxAddressData Recipient(const std::u16string& number, const std::u16string& name, WORD mode) {
  FaxAddressData record{};
  std::copy(number.begin(), number.end(), record.number);
  std::copy(name.begin(), name.end(), record.name);
  std::u16string(u"Ormix").copy(record.company, 82);
  record.commMode = mode;
  record.lineKind = 2;
  return record;
}

// Copying one byte less than the field into a zeroed record keeps the last byte 0, so these texts
// are terminated whatever their length. Unterminated() undoes this on purpose.
FaxRecipAddressMb LibraryRecord(const char* number, const char* name, SHORT mode) {
  FaxRecipAddressMb record{};
  std::strncpy(record.number, number, sizeof record.number - 1);
  std::strncpy(record.name, name, sizeof record.name - 1);
  record.commMode = mode;
  record.lineKind = 1;
  return record;
}

class RecipLibraryTest : public ui_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("faxrecip"));
    std::u16string help = u"C:\\help\\mfc4500.hlp";
    // The help path is in ui_ before the parameter table is built from it. The first test expects
    // to find it in the block handed to the library.
    std::copy(help.begin(), help.end(), ui_.helpFile);
    table_ = uiLParamMakeLParamTbl(nullptr, &ui_, &source_, nullptr);
    ASSERT_NE(table_, nullptr);
    page_ = OpenPage(0, UI_WND_ROOT, kSendPageTemplate);
    ASSERT_NE(page_, nullptr);
    Info()->recipients = {Recipient(u"0123456", u"Akiko", 1), Recipient(u"0987", u"Ben", 0)};
    // Answers and results left in the key by an earlier test would otherwise be taken for this
    // one's.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kFaxrecipTestKey);
  }

  UiFaxAdrInfo* Info() { return static_cast<UiFaxAdrInfo*>(table_->current.faxAddress); }

  // Opens the key or creates it if absent, so it serves for reading as well as writing. The caller
  // closes the handle.
  HKEY Script() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFaxrecipTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  void ScriptDword(const char* name, DWORD value) {
    HKEY key = Script();
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  // The records travel as the raw bytes of the array, so test and library must be built with the
  // same FaxRecipAddressMb layout.
  void ScriptRecords(const std::vector<FaxRecipAddressMb>& records) {
    HKEY key = Script();
    RegSetValueExA(key, "records", 0, REG_BINARY, reinterpret_cast<const BYTE*>(records.data()),
                   static_cast<DWORD>(records.size() * sizeof(FaxRecipAddressMb)));
    RegCloseKey(key);
  }
  // An empty optional means that the value was not found, which differs from a stored 0. Tests use
  // this to show that the library was not called at all.
  std::optional<DWORD> Got(const char* name) {
    HKEY key = Script();
    DWORD value = 0, size = sizeof value, type = 0;
    const bool found = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found ? std::optional<DWORD>(value) : std::nullopt;
  }
  std::vector<BYTE> GotBytes(const char* name) {
    HKEY key = Script();
    DWORD size = 0, type = 0;
    // The first query passes no buffer and fetches the size, the second fills a vector of that
    // size. A missing value gives an empty vector.
    RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    return data;
  }

  HWND page_ = nullptr;
};

TEST_F(RecipLibraryTest, HandsTheListOverAndTakesTheLibrarysListWhole) {
  ScriptDword("result", 0);
  ScriptRecords({LibraryRecord("555", "Chie", 2), LibraryRecord("777", "Dan", 1), LibraryRecord("999", "Eri", 0)});
  ScriptDword("count", 3);
  SetValue(0x1010, 1);
  // The path is given with a leading colon, and the check of addressBook below expects it without
  // one.
  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u":C:\\books\\office.qvt"));

  // What the library got: the block, the flags, the buffer of n records with the list in order.
  const std::vector<BYTE> block = GotBytes("got info");
  // The size is checked first, because the memcpy below reads a whole structure from these bytes.
  ASSERT_EQ(block.size(), sizeof(FaxRecipDialogInfo));
  FaxRecipDialogInfo info{};
  std::memcpy(&info, block.data(), sizeof info);
  EXPECT_STREQ(info.addressBook, "C:\\books\\office.qvt");
  EXPECT_STREQ(info.helpFile, "C:\\help\\mfc4500.hlp");
  EXPECT_STREQ(info.registryKey, "Software\\Ormix\\MF-C4500\\AddressBook");
  EXPECT_EQ(static_cast<LONG>(info.language), 1033);
  HKEY made = nullptr;
  // The bridge must have created the key it names to the library, not just passed its path.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, info.registryKey, 0, KEY_READ, &made), ERROR_SUCCESS);
  RegCloseKey(made);
  EXPECT_EQ(Got("got flags"), kFaxRecipFlagG4);
  EXPECT_EQ(Got("got max"), 86u);  // item 25 of the colour model is 100: no more than a block carries
  EXPECT_EQ(Got("got count"), 2u);
  EXPECT_EQ(Got("got owner"), 1u);
  EXPECT_EQ(Got("got reserved"), 0u);
  EXPECT_EQ(GotBytes("got line").size(), sizeof(FaxRecipLineInfoMb));
  const std::vector<BYTE> handed = GotBytes("got records");
  ASSERT_EQ(handed.size(), 2 * sizeof(FaxRecipAddressMb));
  FaxRecipAddressMb first{}, second{};
  std::memcpy(&first, handed.data(), sizeof first);
  std::memcpy(&second, handed.data() + sizeof first, sizeof second);
  EXPECT_STREQ(first.number, "0123456");
  EXPECT_STREQ(first.name, "Akiko");
  EXPECT_STREQ(first.company, "Ormix");
  EXPECT_EQ(static_cast<int>(first.commMode), 2);  // devmode mode 1 travels as 2
  EXPECT_STREQ(second.name, "Ben");

  // The list: the library's records in buffer order, modes back in the devmode's coding.
  ASSERT_EQ(Info()->recipients.size(), 3u);
  EXPECT_EQ(std::u16string(Info()->recipients[0].name), u"Chie");
  // The mapping swaps 1 and 2 and leaves 0 alone, so it is the same in both directions: Chie's
  // library mode 2 is stored as 1, and Dan's 1 as 2.
  EXPECT_EQ(Info()->recipients[0].commMode, 1);
  EXPECT_EQ(Info()->recipients[1].commMode, 2);
  EXPECT_EQ(Info()->recipients[2].commMode, 0);
  EXPECT_EQ(Info()->recipients[1].lineKind, 1);
  // The count item has to move with the list, from two recipients to three.
  EXPECT_EQ(Value(0x17C), 3);
}

struct Outcome {
  const char* what;
  LONG result;
  // Empty means that the library leaves the count it was handed untouched, which is not the same
  // as answering 0.
  std::optional<DWORD> count;
  std::vector<FaxRecipAddressMb> records;
  // TRUE covers cancelling and a book problem told to the user as well as an accepted list. FALSE
  // stands for an answer the bridge cannot use, which it drops without a message.
  BOOL answer;
  bool listKept;  // else the list is the library's records
  std::u16string box;
};

// Fills the name to its last byte, so no terminator lies within the field. A reader that trusted
// the text would run on into the fields behind it.
FaxRecipAddressMb Unterminated() {
  FaxRecipAddressMb record = LibraryRecord("1", "x", 0);
  std::memset(record.name, 'N', sizeof record.name);
  return record;
}
FaxRecipAddressMb WithMode(SHORT mode) { return LibraryRecord("1", "x", mode); }
FaxRecipAddressMb WithLineKind(SHORT kind) {
  FaxRecipAddressMb record = LibraryRecord("1", "x", 0);
  record.lineKind = kind;
  return record;
}

// The refused answers must leave the old list whole, even when a good record comes before the bad
// one. The count of 87 is one more than the 86 records the buffer holds.
TEST_F(RecipLibraryTest, EachAnswerLeavesTheListDefined) {
  const Outcome outcomes[] = {
      {"cancelled", -1, 0, {}, TRUE, true, u""},
      {"book unreadable", 1, 0, {}, TRUE, true, u"The recipient list cannot be opened."},
      {"book malformed", 3, 0, {}, TRUE, true, u"The recipients cannot be read from the address book."},
      {"unknown result", 7, 0, {}, FALSE, true, u""},
      {"count beyond the buffer", 0, 87, {WithMode(0)}, FALSE, true, u""},
      {"text not ended in its field", 0, 2, {WithMode(0), Unterminated()}, FALSE, true, u""},
      {"mode outside the coding", 0, 1, {WithMode(3)}, FALSE, true, u""},
      {"negative mode", 0, 1, {WithMode(-1)}, FALSE, true, u""},
      {"line kind out of range", 0, 1, {WithLineKind(3)}, FALSE, true, u""},
      {"accepted, empty", 0, 0, {}, TRUE, false, u""},
      {"accepted, count left alone", 0, std::nullopt, {WithMode(1), WithMode(0)}, TRUE, false, u""},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.what);
    // Clears the previous case's script. Without this the case that leaves the count alone would
    // find an old count in the key.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kFaxrecipTestKey);
    kvt::test::ResetMessageBoxes();
    const std::vector<FaxAddressData> before = {Recipient(u"0123456", u"Akiko", 1), Recipient(u"0987", u"Ben", 0)};
    Info()->recipients = before;
    // The count item is set back along with the list, so that a kept list can be checked for an
    // unchanged count too.
    SetValue(0x17C, 2);
    ScriptDword("result", static_cast<DWORD>(o.result));
    if (o.count) ScriptDword("count", *o.count);
    if (!o.records.empty()) ScriptRecords(o.records);

    EXPECT_EQ(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"), o.answer);
    const auto boxes = kvt::test::ShownMessageBoxes();
    if (o.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, o.box);
      EXPECT_EQ(boxes[0].caption, u"Printer Settings");
    }
    if (o.listKept) {
      ASSERT_EQ(Info()->recipients.size(), before.size());
      // Compared byte for byte, so a change to a field without a check of its own is noticed as
      // well.
      EXPECT_EQ(std::memcmp(Info()->recipients.data(), before.data(), before.size() * sizeof(FaxAddressData)), 0);
      EXPECT_EQ(Value(0x17C), 2);
    } else {
      // With no count scripted, the number handed over still stands, and that is the size of the
      // list before the call, 2.
      const size_t expected = o.count ? *o.count : before.size();
      ASSERT_EQ(Info()->recipients.size(), expected);
      EXPECT_EQ(Value(0x17C), static_cast<LONG>(expected));
      // Of the accepted cases only the one that leaves the count alone gets here. Its first record
      // has library mode 1, which is stored as 2.
      if (expected == 2) {
        EXPECT_EQ(Info()->recipients[0].commMode, 2);
      }
    }
  }
}

// The library is told to write two bytes of the count. The handed-over count is 2, so its upper
// half is zero and overwriting the lower half with 1 reads back as 1; stray upper bytes would give
// a wrong number.
TEST_F(RecipLibraryTest, ALibraryWithASixteenBitCountReadsBackRight) {
  ScriptDword("result", 0);
  ScriptDword("count bytes", 2);
  ScriptDword("count", 1);
  ScriptRecords({WithMode(0)});
  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  EXPECT_EQ(Info()->recipients.size(), 1u);
}

// The stand-in answers each call with the script's values for that call, the unnumbered ones for the
// rest: a user who picks two recipients, then cancels, then opens a book that cannot be read.
TEST_F(RecipLibraryTest, EachCallTakesTheAnswerScriptedForIt) {
  ScriptDword("call 1 result", 0);
  ScriptDword("call 1 count", 1);
  HKEY key = Script();
  const FaxRecipAddressMb first = LibraryRecord("555", "Chie", 2);
  RegSetValueExA(key, "call 1 records", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&first), sizeof first);
  RegCloseKey(key);
  // Call 2 has a result of its own but no count, so the general count of 3 applies to it. A
  // cancelled dialog must ignore that number.
  ScriptDword("call 2 result", static_cast<DWORD>(kFaxRecipCancelled));
  ScriptDword("result", static_cast<DWORD>(kFaxRecipBookUnreadable));
  ScriptDword("count", 3);

  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  ASSERT_EQ(Info()->recipients.size(), 1u);
  EXPECT_EQ(std::u16string(Info()->recipients[0].name), u"Chie");
  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  EXPECT_EQ(Info()->recipients.size(), 1u);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  // The recipient accepted in the first call outlasts both the cancelled and the failed call, and
  // the failed one is the only one to show a message.
  EXPECT_EQ(Info()->recipients.size(), 1u);
  EXPECT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(Got("calls"), 3u);
}

TEST_F(RecipLibraryTest, ALibraryWithoutTheExportLeavesTheListUnreported) {
  // The build without the export, installed under the library's own name.
  ASSERT_TRUE(kvt::test::InstallModule("faxrecip_noexport"));
  // Replaces the link under the library's usual name with one to the build that lacks the export.
  // Loading then succeeds and the lookup of the function is what fails.
  const std::filesystem::path library = kvt::HostPath(kvt::DriverDirectory() + u"\\libfaxrecip.so");
  const std::filesystem::path built =
      std::filesystem::read_symlink(kvt::HostPath(kvt::DriverDirectory() + u"\\libfaxrecip_noexport.so"));
  std::filesystem::remove(library);
  std::filesystem::create_symlink(built, library);
  // Success is scripted, so a call that did reach a library would be accepted and the checks below
  // would notice it.
  ScriptDword("result", 0);
  EXPECT_FALSE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  EXPECT_EQ(Info()->recipients.size(), 2u);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  EXPECT_FALSE(Got("calls").has_value());
}

TEST_F(RecipLibraryTest, ARecipientWhoseAnsiFormDoesNotFitIsNeverCut) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));  // Shift-JIS: each of these characters takes two bytes
  // 30 characters of two bytes make 60, more than the name field takes. The bridge must refuse
  // before calling the library, which is why no call count exists afterwards.
  Info()->recipients = {Recipient(u"1", std::u16string(30, u'\u3042'), 0)};
  ScriptDword("result", 0);
  EXPECT_FALSE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  EXPECT_FALSE(Got("calls").has_value());
  ASSERT_EQ(Info()->recipients.size(), 1u);

  // 20 characters make 40 bytes and fit. The call count of 1 below confirms that the refused
  // attempt did not reach the library.
  Info()->recipients = {Recipient(u"1", std::u16string(20, u'\u3042'), 0)};
  ScriptDword("count", 1);
  ASSERT_TRUE(local_uiOpenFaxRecipDialog(page_, u"C:\\books\\office.qvt"));
  EXPECT_EQ(Got("calls"), 1u);
}

}  // namespace
