// The company edits that take back a change that does not fit, and the entry items that carry one
// recipient between the send page and its list.
#include <gtest/gtest.h>

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/resource_service.h"
#include "driver_fixture.h"
#include "fax/helpers/fax_edit_helpers.h"
#include "fax/recipients/fax_entry_items.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"

#include <cstring>
#include <string>

namespace {

constexpr int kSenderTemplate = 4300;
constexpr int kCompanyMemo = 4304;

// Does what the company edits do at every change: a text that does not fit two lines of 40 bytes
// is taken back.
INT_PTR CALLBACK CompanyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageW(dialog, kCompanyMemo, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(WordBreakProc));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCompanyMemo && HIWORD(wParam) == EN_CHANGE) {
    uiUndoCheck(dialog, kCompanyMemo, uiEditLimitCheck(dialog, kCompanyMemo, 40, 2));
  }
  return FALSE;
}

class FaxEditEntryTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    ASSERT_EQ(cdm_SetDefaultDevmode(ddd_, dm(), pd(), u"Fax printer"), TRUE);
  }
  std::u16string EditText(HWND edit) {
    WCHAR text[512] = {};
    GetWindowTextW(edit, text, 512);
    return text;
  }
  CdddHandle* ddd_ = nullptr;
};

TEST_F(FaxEditEntryTest, ACompanyThatOutgrowsTwoLinesLosesTheTypedCharacter) {
  for (UINT codePage : {1252u, 932u}) {
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(codePage));
    HWND dialog = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(kSenderTemplate), nullptr, CompanyProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND memo = GetDlgItem(dialog, kCompanyMemo);
    const std::u16string forty(40, u'a');
    kvt::test::Type(memo, forty + u"\r" + forty);
    EXPECT_EQ(EditText(memo), forty + u"\r\n" + forty);
    kvt::test::Type(memo, u"\rb");
    EXPECT_EQ(EditText(memo), forty + u"\r\n" + forty) << "a third line is undone, and so is a 41st byte";
    if (codePage == 932) {
      // Double-byte characters count two: 20 of them fill a line, though the edit shows more.
      SetWindowTextW(memo, u"");
      const std::u16string wide(20, u'\u3042');
      kvt::test::Type(memo, wide + u"\r" + wide + u"x");
      EXPECT_EQ(EditText(memo), wide + u"\r\n" + wide);
    }
    DestroyWindow(dialog);
  }
}

TEST_F(FaxEditEntryTest, ARecipientRoundTripsThroughTheEntryItems) {
  FaxAddressData record{};
  record.numberKind = 0;
  std::char_traits<char16_t>::copy(record.number, u"0312345678", 11);
  std::char_traits<char16_t>::copy(record.name, u"Tanaka", 7);
  std::char_traits<char16_t>::copy(record.company, u"Ormix", 6);
  record.lineKind = 2;
  record.commMode = 1;
  record.commSetting = 1;
  record.boxNumber = 12;
  std::char_traits<char16_t>::copy(record.boxPassword, u"1234", 5);
  std::char_traits<char16_t>::copy(record.fCode, u"99", 3);
  ASSERT_TRUE(uiFaxDataToDevmode(dm(), pd(), &record));
  FaxAddressData back{};
  ASSERT_TRUE(uiCopyDevmodeToFaxData(dm(), pd(), &back));
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
  // The item keeps four password characters: a longer one from a recipient list is not cut.
  std::char_traits<char16_t>::copy(record.boxPassword, u"12345678", 9);
  EXPECT_FALSE(uiFaxDataToDevmode(dm(), pd(), &record));
  record.boxPassword[8] = u'9';  // not ended within its field
  std::char_traits<char16_t>::copy(record.boxPassword, u"1234", 5);
  std::fill(std::begin(record.fCode), std::end(record.fCode), u'7');
  EXPECT_FALSE(uiFaxDataToDevmode(dm(), pd(), &record));
}

}  // namespace
