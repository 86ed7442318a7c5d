// File buttons: folder tokens of default folder texts, the checks a chosen path passes in order,
// and the items the path is stored in.
#include "framework/button_file.h"

#include "core/devmode/ddm_access.h"
#include "driver_fixture.h"
#include "fax/button_file_fax.h"
#include "platform/res/data_module.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Folder texts and chosen paths run through the file button functions in tables of cases, against
// folders the system itself reports. A chosen path takes two steps: the check splits it into a
// choice or gives a message number, and the store then writes an accepted choice into the items
// its table names. The steps have separate limits, so a choice can pass the check and still be
// refused by the store. The fixture supplies the loaded resource module, the text marks and the
// settings both steps work on.
std::u16string Folder(UINT (*query)(LPWSTR, UINT)) {
  WCHAR folder[MAX_PATH] = {};
  // Both system functions return the length without the terminator, which is the count the
  // constructor needs; a failure returns 0 and gives an empty string.
  return std::u16string(folder, query(folder, MAX_PATH));
}

class FileButtonTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Name and path limits count bytes, so the code page must be one where the Japanese characters
    // in the rows take two bytes each.
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(uiLoadTextMarks(module_, &marks_));
    // The same buffers that Stored reads, so a test sees what the store step wrote.
    info_.devmode = reinterpret_cast<KVTDEVMODE*>(dm());
    info_.printerData = reinterpret_cast<PrinterData*>(pd());
  }
  void TearDown() override {
    kvt::res::FreeDataModule(module_);
    DriverTest::TearDown();
  }
  std::u16string Stored(DDMID id) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // The marker keeps a failed read apart from an item that is merely empty.
    if (ddm_GetValue(id, dm(), pd(), &type, &size, &value) != DdmOk) return u"<unread>";
    return std::u16string(reinterpret_cast<LPCWSTR>(value));
  }
  HMODULE module_ = nullptr;
  UiTextMarks marks_{};
  MsgInfo info_{};
};

// A token stands for its folder; what follows the token is not used.
TEST_F(FileButtonTest, FolderTokensExpandAndDropTheTextAfterThem) {
  const std::u16string system = Folder(GetSystemDirectoryW);
  const std::u16string windows = Folder(GetWindowsDirectoryW);
  ASSERT_FALSE(system.empty());
  struct Row {
    const char16_t* text;
    std::u16string expanded;  // empty: refused
  };
  // Text before a token is kept and text after it is lost: "D:%SYSTEM%x" gives "D:" and the system
  // folder, without the x. An empty token, an unknown name, a missing closing percent sign and a
  // name in the wrong case are all refused.
  const Row rows[] = {
      {u"%SYSTEM%\\color", system},
      {u"%ICM%", windows},
      {u"%DRIVER%\\forms", system + u"\\Spool\\Drivers\\w32x86\\2"},
      {u"D:%SYSTEM%x", u"D:" + system},
      {u"C:\\forms", u"C:\\forms"},  // no token: the text itself
      {u"%%\\x", u""},
      {u"%TEMP%\\x", u""},
      {u"%SYSTEM", u""},
      {u"%system%", u""},  // token names are written as they are
  };
  for (const Row& row : rows) {
    LPWSTR out = nullptr;
    const BOOL ok = uiButtonParseDirString(row.text, &out);
    EXPECT_EQ(ok, !row.expanded.empty()) << std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text));
    // A refused row may leave the pointer null, which counts as empty here.
    EXPECT_EQ(out == nullptr ? std::u16string() : std::u16string(out), row.expanded);
    GlobalFree(out);
  }
}

// Returns false for a path containing "temp" in lower case; the check then reports the message
// number set beside the callback in the table.
BOOL RefuseTemp(MsgInfo*, LPCWSTR path, WORD, WORD) { return std::u16string(path).find(u"temp") == std::u16string::npos; }

TEST_F(FileButtonTest, ChosenPathsAreCheckedInOrderAndStoredWithinTheirItems) {
  // 3 + 130 + 1 = 134 characters, chosen to exceed the 128 allowed for the folder item below.
  const std::u16string longFolder = u"C:\\" + std::u16string(130, u'f') + u"\\";
  UiOpenFileTbl folders = BtnOpenFileTblBase;
  folders.folderItem = 0x0728;
  folders.folderLimit = 128;
  folders.checks = 0;
  UiOpenFileTbl stripped = BtnOpenFileTblSelectForm;
  // Added to the form table's own checks, whereas the name rule table below replaces its checks
  // altogether.
  stripped.checks |= UI_OFN_STORE_WITHOUT_EXTENSION;
  UiOpenFileTbl called = BtnOpenFileTblBase;
  called.callback = RefuseTemp;
  called.callbackMessageId = 380;
  UiOpenFileTbl named = BtnOpenFileTblBase;
  named.checks = UI_OFN_CHECK_NAME_CHARS;
  const UiEditStr digitsOnly = {nullptr, nullptr, nullptr, nullptr, 445, 0};
  // The list ends at the zero. The table keeps only a pointer to the rule, and the rule a pointer
  // to this list, so both must outlive the checks.
  static const UINT kDigits[] = {9219, 0};
  UiEditStr rule = digitsOnly;
  rule.allowed1 = kDigits;
  named.nameRules = &rule;
  struct Row {
    const char* what;
    const UiOpenFileTbl* table;
    std::u16string path;
    LONG message;  // 0: accepted
    std::u16string name, folder;
  };
  // "coversheet.f" is exactly 12 bytes and passes; one more letter makes 13 and fails. Six
  // double-byte characters use up 12 bytes before "a.f" is added, so that name fails with only
  // nine characters. The long path has a short name but 3 + 120 + 6 = 129 bytes in all, so there
  // the path limit decides.
  const Row rows[] = {
      {"12-byte form name", &BtnOpenFileTblSelectForm, u"C:\\forms\\coversheet.f", 0, u"coversheet.f", u"C:\\forms\\"},
      {"13-byte form name", &BtnOpenFileTblSelectForm, u"C:\\forms\\coversheet.fr", 5032, u"", u""},
      {"double-byte name of 14 bytes", &BtnOpenFileTblSelectForm, u"C:\\f\\\u8868\u7D19\u8868\u7D19\u8868\u7D19a.f", 5032, u"", u""},
      {"path over 127 bytes", &BtnOpenFileTblSelectForm, u"C:\\" + std::u16string(120, u'p') + u"\\a.frm", 5032, u"", u""},
      {"extension dropped", &stripped, u"C:\\forms\\cover.frm", 0, u"cover", u"C:\\forms\\"},
      {"folder kept whole, not cut", &BtnOpenFileTblBase, longFolder + u"book.adr", 0, u"book.adr", longFolder},
      {"folder over its limit", &folders, longFolder + u"book.adr", 0, u"book.adr", longFolder},
      {"callback refuses", &called, u"C:\\temp\\book.adr", 380, u"", u""},
      {"name characters", &named, u"C:\\a\\12x.adr", 445, u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Offsets as the system's open dialog reports them: in "C:\forms\cover.frm" the name starts at
    // 9 and the extension at 15.
    WORD fileOffset = static_cast<WORD>(row.path.rfind(u'\\') + 1);
    const size_t dot = row.path.rfind(u'.');
    // A dot inside a folder name is no extension, so a dot before the file name counts as none and
    // gives 0.
    const WORD extension = static_cast<WORD>(dot == std::u16string::npos || dot < fileOffset ? 0 : dot + 1);
    UiOpenFileChoice choice{};
    const BOOL ok = uiButtonCheckOpenFile(&info_, module_, marks_, *row.table, row.path.c_str(), fileOffset, extension,
                                          &choice);
    EXPECT_EQ(ok, row.message == 0);
    EXPECT_EQ(choice.messageId, row.message);
    // A refused path has only its message compared; name and folder matter for accepted ones.
    if (!ok) continue;
    EXPECT_EQ(choice.name, row.name);
    EXPECT_EQ(choice.folder, row.folder);
  }

  // Storing: the form's path goes whole into its item; a folder longer than its item's limit is
  // refused rather than written past the item.
  UiOpenFileChoice choice{};
  ASSERT_TRUE(uiButtonCheckOpenFile(&info_, module_, marks_, BtnOpenFileTblSelectForm, u"C:\\forms\\cover.frm", 9, 15,
                                    &choice));
  ASSERT_TRUE(uiButtonStoreOpenFile(&info_, BtnOpenFileTblSelectForm, choice));
  EXPECT_EQ(Stored(0x0726), u"C:\\forms\\cover.frm");
  // The folder text ends in its backslash, so its length, 134, is also the offset of the file
  // name.
  ASSERT_TRUE(uiButtonCheckOpenFile(&info_, module_, marks_, folders, (longFolder + u"b.adr").c_str(),
                                    static_cast<WORD>(longFolder.size()), 0, &choice));
  EXPECT_FALSE(uiButtonStoreOpenFile(&info_, folders, choice));
  // Still empty: the refusal left no cut-off folder in the item.
  EXPECT_EQ(Stored(0x0728), u"");
}

TEST_F(FileButtonTest, FilterIsDescriptionAndPattern) {
  const std::u16string filter = uiButtonMakeFilter(module_, BtnOpenFileTblSelectForm);
  // Guards the subtraction below, which would wrap around on a shorter string.
  ASSERT_GE(filter.size(), 3u);
  // The open dialog's filter format: description and pattern each end in a null, and one more null
  // closes the list.
  EXPECT_EQ(filter.substr(filter.size() - 2), std::u16string(2, u'\0'));
  EXPECT_EQ(filter.substr(0, filter.find(u'\0')), u"Select a Cover Sheet Form");
  UiOpenFileTbl none = BtnOpenFileTblSelectForm;
  // Without a description there is no pair to build, so the filter is empty rather than a lone
  // pattern.
  none.filterDescriptionId = UI_ID_NONE;
  EXPECT_TRUE(uiButtonMakeFilter(module_, none).empty());
}

}  // namespace
