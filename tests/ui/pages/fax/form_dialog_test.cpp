// The cover-sheet form dialog as a user drives it: the user's last forms listed with the current
// one at the top, browsed forms checked by their names, and OK only with a form that opens.
#include <gtest/gtest.h>

#include "core/devmode/ddm_access.h"
#include "fax/forms/form_dialog.h"
#include "fax/helpers/fax_reg_list.h"
#include "framework/page_fixture.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/win32.h"

#include <string>
#include <vector>

namespace ui_test {
namespace {

// Drives the form dialog through its controls and checks three places: the combo's lines, the form
// item in the settings and the list in the registry. Open must put the stored list and the current
// form in place before it makes the sheet, because the dialog builds its lines from both at
// opening. Setup writes to source_, while the outcome is read from table_->current. Browse
// supplies the file dialog's answer, and a click on OK stores the list.
constexpr int kFormTemplate = 4200;
constexpr LONG kFormCombo = 4202, kBrowse = 4209, kFolder = 4201;
constexpr WCHAR kFormsKey[] = u"Software\\Talvo Brennic\\QV Printer Driver Data\\Telvane\\CoverSheetForms";
// OpenPage asks for this window by the same number, 33, so the two must change together.
const UiWndInfo kFormWindow = {33, &uiCtlInfoSelectForm, nullptr};

class FormDialogTest : public PageTest {
 protected:
  // An empty current form is still written, as a lone terminator of two bytes. ddm_SetValue takes
  // the address of the text pointer, not the text itself.
  void Open(const std::vector<std::u16string>& stored, const std::u16string& current) {
    std::vector<LPCWSTR> texts;
    for (const auto& path : stored) texts.push_back(path.c_str());
    ASSERT_TRUE(uiFax_RegWriteString(kFormsKey, u"KVT_FAX_FORMPATH", texts.data(), static_cast<int>(texts.size())));
    LPCWSTR text = current.c_str();
    ASSERT_EQ(ddm_SetValue(0x726, source_.devmode, source_.printerData, DdmTypeWStr,
                           static_cast<DWORD>((current.size() + 1) * 2), &text),
              DdmOk);
    MakeSheet({&kFormWindow});
    dialog_ = OpenPage(33, UI_WND_CHILDDLG, kFormTemplate, true);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
  }
  // The combo shows only short names, so the full paths are read from the item data, which holds
  // pointers to them; each is copied at once.
  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> lines;
    HWND combo = GetDlgItem(dialog_, kFormCombo);
    for (int i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
      lines.emplace_back(reinterpret_cast<const WCHAR*>(SendMessageW(combo, CB_GETITEMDATA, i, 0)));
    }
    return lines;
  }
  // The value comes back as a pointer into the settings, and the return copies the text so that
  // later changes do not reach it.
  std::u16string FormItem() {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    ddm_GetValue(0x726, table_->current.devmode, table_->current.printerData, &type, &size, &value);
    return reinterpret_cast<const WCHAR*>(value);
  }
  // The answer has to be queued before the click, because the file dialog runs while the click is
  // handled.
  void Browse(const std::u16string& path) {
    kvt::test::QueueFileDialogAnswer({true, path, 0});
    kvt::test::Click(GetDlgItem(dialog_, kBrowse));
  }
  static std::vector<std::u16string> Ten() {
    std::vector<std::u16string> paths;
    for (char16_t c = u'0'; c <= u'9'; ++c) paths.push_back(u"C:\\forms\\form" + std::u16string(1, c) + u".frm");
    return paths;
  }
  HWND dialog_ = nullptr;
};

TEST_F(FormDialogTest, TheCurrentFormIsListedOnceAtTheTopWithItsFolder) {
  // The current form is stored second: it moves to the top instead of being listed twice, and its
  // name appears without folder or extension.
  Open({u"C:\\forms\\a.frm", u"C:\\forms\\b.frm"}, u"C:\\forms\\b.frm");
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"C:\\forms\\b.frm", u"C:\\forms\\a.frm"}));
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog_, kFolder)), u"C:\\forms");
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog_, kFormCombo)), u"b");
}

TEST_F(FormDialogTest, BrowsedFormsAreCheckedByNameAndTheTenthFalls) {
  Open(Ten(), u"");
  struct Row {
    std::u16string path;
    bool refused;
  };
  // The accepted path must come last: until then the form item is still the empty one from
  // opening, which the refused rows compare with. The third path has 139 characters, though its
  // form name is short.
  const Row rows[] = {
      {u"C:\\forms\\covering1.frm", true},  // a nine-character short name
      {u"C:\\my.forms\\cover.frm", true},   // two dots in the path
      {u"C:\\" + std::u16string(130, u'f') + u"\\a.frm", true},  // longer than the item holds: never cut
      {u"C:\\forms\\new.frm", false},
  };
  for (const Row& row : rows) {
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    Browse(row.path);
    const auto boxes = kvt::test::ShownMessageBoxes();
    EXPECT_EQ(boxes.size(), row.refused ? 1u : 0u);
    if (row.refused) {
      // EXPECT_EQ does not stop the test, so an empty list must not be indexed.
      if (!boxes.empty()) {
        EXPECT_NE(boxes[0].text.find(u"too long"), std::u16string::npos);
      }
      EXPECT_EQ(FormItem(), u"") << "the previous choice stays";
    }
  }
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), u"C:\\forms\\new.frm");
  // The lines are now new, then form0 to form8; form9 fell out, and the three refused paths took
  // no place.
  EXPECT_EQ(lines.back(), u"C:\\forms\\form8.frm") << "the tenth stored form is dropped";
  EXPECT_EQ(FormItem(), u"C:\\forms\\new.frm");
}

TEST_F(FormDialogTest, OkNeedsAFormThatOpensAndStoresTheList) {
  // The folder must exist for the later CreateFileW to succeed; gone.frm itself is still absent at
  // the first OK.
  CreateDirectoryW(u"C:\\forms", nullptr);
  Open({u"C:\\forms\\a.frm"}, u"C:\\forms\\gone.frm");
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(GetDlgItem(dialog_, 1092));
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_TRUE(IsWindow(dialog_)) << "the dialog stays open";
  HANDLE file = CreateFileW(u"C:\\forms\\gone.frm", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The file was opened without sharing, so it must be closed before the dialog tries to open it.
  CloseHandle(file);
  kvt::test::Click(GetDlgItem(dialog_, 1092));
  std::vector<WCHAR> first(129), second(129);
  LPWSTR buffers[] = {first.data(), second.data()};
  // Opening stored only a.frm, so a count of two shows that this OK wrote the list, with the
  // current form first.
  EXPECT_EQ(uiFax_RegReadString(kFormsKey, u"KVT_FAX_FORMPATH", buffers, 129, 2), 2);
  EXPECT_EQ(std::u16string(first.data()), u"C:\\forms\\gone.frm");
}

}  // namespace
}  // namespace ui_test
