// The user-defined paper dialog as a user drives it from a page's button: sizes typed in either
// unit become spooler forms and printer-data items, refused values put the stored one back with
// their message, names follow the right to store them, and the work list lives exactly as long
// as the dialog.
#include "pages/device_dialogs/user_paper_dialog.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/store/printer_data_access.h"
#include "device_dialog_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kPaperDialogNo = 24;
constexpr int kPaperTemplate = 514;
constexpr LONG kList = 1286, kWidth = 1010, kWidthSpin = 1029, kLength = 1011, kMillimetres = 1565, kInches = 1566,
               kNameCheck = 1014, kName = 1204, kPaperDefaults = 1304, kPaperOk = 1306, kPaperCancel = 1305, kWidthRange = 1275;

const UiDialogBox kUserDefineBox{kPaperTemplate, uiDlgUserDefine, kPaperDialogNo, UI_ID_NONE, 0, 0};
const UiWndInfo kPaperDialog = {kPaperDialogNo, &uiCtlInfoUserDefine, nullptr};

class UserPaperDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    OpenSheet(&kPaperDialog, &kUserDefineBox);
  }
  void TearDown() override {
    EXPECT_EQ(ui_.userPaperList, nullptr);  // freed once, at the dialog's end
    DeviceDialogTest::TearDown();
  }
  // The spooler form's size in thousandths of a millimetre.
  SIZE Form(const std::u16string& name) {
    DWORD needed = 0;
    std::u16string copy = name;
    GetFormW(printer_, copy.data(), 1, nullptr, 0, &needed);
    if (needed == 0) return {0, 0};
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetFormW(printer_, copy.data(), 1, buffer.data(), needed, &needed));
    return reinterpret_cast<const FORM_INFO_1W*>(buffer.data())->Size;
  }
  // An item of the printer's stored printer data: a number, or the address of a string in stored_.
  ULONG_PTR StoredItem(DDMID id) {
    stored_.assign(kPrinterDataSize, 0);
    EXPECT_TRUE(pd_GetPrinterData(printer_, stored_.data(), ui_.ddd));
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, source_.devmode, stored_.data(), &type, &size, &value), DdmOk);
    return value;
  }
  LONG Stored(DDMID id) { return static_cast<LONG>(StoredItem(id)); }
  std::u16string StoredName(DDMID id) { return reinterpret_cast<LPCWSTR>(StoredItem(id)); }
  std::vector<BYTE> stored_;
};

TEST_F(UserPaperDialogTest, ASizeTypedInEitherUnitBecomesTheFormAndTheItems) {
  struct Case {
    bool inches;
    std::u16string width, length;
    LONG tenthsWidth, tenthsLength;
    std::u16string line;  // the slot's line in the list
  };
  const Case cases[] = {{false, u"100.0", u"148.0", 1000, 1480, u"User Paper 3\t(100 x 297 mm)\tUser Paper 3"},
                        {true, u"3.94", u"5.83", 1001, 1481, u"User Paper 3\t( 3.94 x  5.83 in)\tUser Paper 3"}};
  for (const Case& c : cases) {
    Run([&](HWND dialog) {
      if (c.inches) kvt::test::Click(GetDlgItem(dialog, kInches));
      kvt::test::Select(GetDlgItem(dialog, kList), 2);
      TypeInto(dialog, kWidth, c.width);
      TypeInto(dialog, kLength, c.length);  // the width is taken as its edit is left
      EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kList))[2], c.line);  // the width taken, in the unit chosen
      if (c.inches) Snap(dialog, "dialog24-user-paper");
      kvt::test::Click(GetDlgItem(dialog, kPaperOk));  // the focused length is taken first
    });
    const SIZE form = Form(u"User Paper 3");
    EXPECT_EQ(form.cx, c.tenthsWidth * 100);
    EXPECT_EQ(form.cy, c.tenthsLength * 100);
    EXPECT_EQ(Value(0x1703), c.tenthsWidth);  // the sheet's copy
    EXPECT_EQ(Value(0x1717), c.tenthsLength);
    EXPECT_EQ(Stored(0x1703), c.tenthsWidth);  // and the printer's
    EXPECT_EQ(Stored(0x1717), c.tenthsLength);
    EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  }
}

TEST_F(UserPaperDialogTest, RefusedValuesShowTheirMessageAndTheStoredValueComesBack) {
  struct Case {
    LONG edit;
    std::u16string typed;
    std::u16string message;
  };
  const Case cases[] = {
      {kWidth, u"12.34", u"Width must lie between 90.0 and 297.0."},
      {kWidth, u"70.0", u"Width must lie between 90.0 and 297.0."},
      {kWidth, u"1234567890123456789012345678901234567890", u"Width must lie between 90.0 and 297.0."},
      {kWidth, u"250.0", u"The width may not be larger than the length."},
      {kLength, u"200.0", u"The length may not be smaller than the width."},
  };
  const SIZE before = Form(u"User Paper 1");
  Run([&](HWND dialog) {
    kvt::test::Select(GetDlgItem(dialog, kList), 0);
    TypeInto(dialog, kWidth, u"210.0");
    TypeInto(dialog, kLength, u"230.0");
    kvt::test::Focus(GetDlgItem(dialog, kList));
    for (const Case& c : cases) {
      kvt::test::ResetMessageBoxes();
      TypeInto(dialog, c.edit, c.typed);
      kvt::test::Focus(GetDlgItem(dialog, kList));
      const auto boxes = kvt::test::ShownMessageBoxes();
      ASSERT_EQ(boxes.size(), 1u) << std::string(c.typed.begin(), c.typed.end());
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, u"Printer Settings");
      EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, c.edit)), c.edit == kWidth ? u"210.0" : u"230.0");
      EXPECT_EQ(kvt::test::Focused(), GetDlgItem(dialog, c.edit));
    }
    kvt::test::Click(GetDlgItem(dialog, kPaperCancel));
  });
  EXPECT_EQ(Form(u"User Paper 1").cx, before.cx);  // Cancel stored nothing
}

TEST_F(UserPaperDialogTest, SpinsStepWithinTheRangeAndTheWidthStopsAtTheLength) {
  Run([&](HWND dialog) {
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kWidthRange)), u"&Width (90.0 - 297.0 mm):");
    HWND spin = GetDlgItem(dialog, kWidthSpin);
    TypeInto(dialog, kWidth, u"90.1");
    kvt::test::Focus(GetDlgItem(dialog, kList));
    kvt::test::Spin(spin, -3);  // down: stops at the least width
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kWidth)), u"90.0");
    TypeInto(dialog, kWidth, u"199.9");
    TypeInto(dialog, kLength, u"200.0");
    kvt::test::Focus(GetDlgItem(dialog, kList));
    kvt::test::Spin(spin, 2);  // up to the length, then refused with one message
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kWidth)), u"200.0");
    kvt::test::Spin(spin, 1);  // refused again: no second message
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kWidth)), u"200.0");
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The width may not be larger than the length.");
    kvt::test::Click(GetDlgItem(dialog, kPaperOk));
  });
  EXPECT_EQ(Stored(0x1701), 2000);
  EXPECT_EQ(Stored(0x1715), 2000);
}

TEST_F(UserPaperDialogTest, NamesAreKeptWithinFourteenBytesAndDefaultsCopyTheFormNames) {
  Run([&](HWND dialog) {
    kvt::test::Select(GetDlgItem(dialog, kList), 4);
    EXPECT_EQ(kvt::test::Checked(GetDlgItem(dialog, kNameCheck)), static_cast<UINT>(BST_CHECKED));
    kvt::test::Click(GetDlgItem(dialog, kNameCheck));  // no display name
    EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(dialog, kName)));
    kvt::test::Select(GetDlgItem(dialog, kList), 1);
    TypeInto(dialog, kName, u"Postcard");
    // A pasted name over the limit is refused and the stored one comes back; under code page 932
    // eight double-byte characters are 16 bytes, too many as well.
    SetDlgItemTextW(dialog, kName, u"Postcard large size");
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kName)), u"Postcard");
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
    SetDlgItemTextW(dialog, kName, u"\u30CF\u30AC\u30AD\u30CF\u30AC\u30AD\u30CF\u30AC");
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kName)), u"Postcard");
    SetDlgItemTextW(dialog, kName, u"\u30CF\u30AC\u30AD\u30CF\u30AC\u30AD\u30CF");  // 14 bytes
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kName)).size(), 7u);
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(1252));
    TypeInto(dialog, kName, u"Postcard");
    const auto lines = kvt::test::Lines(GetDlgItem(dialog, kList));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[1], u"User Paper 2\t(210 x 297 mm)\tPostcard");
    EXPECT_EQ(lines[4], u"User Paper 5\t(210 x 297 mm)\t");
    kvt::test::Click(GetDlgItem(dialog, kPaperOk));
  });
  EXPECT_EQ(StoredName(0x172A), u"Postcard");
  EXPECT_EQ(StoredName(0x172D), u"");
  Run([&](HWND dialog) {
    kvt::test::Click(GetDlgItem(dialog, kPaperDefaults));
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kList))[19], u"User Paper 20\t(210 x 297 mm)\tUser Paper 20");
    EXPECT_EQ(kvt::test::Checked(GetDlgItem(dialog, kNameCheck)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(kvt::test::Checked(GetDlgItem(dialog, kMillimetres)), static_cast<UINT>(BST_CHECKED));
    kvt::test::Click(GetDlgItem(dialog, kPaperOk));
  });
  EXPECT_EQ(StoredName(0x172A), u"User Paper 2");
}

// A user without full access to the printer can store nothing: sizes and names stay disabled, and
// OK leaves the forms and printer data as they were.
TEST_F(UserPaperDialogTest, WithoutTheRightToStoreNothingCanBeEditedOrStored) {
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"", KEY_READ));
  ASSERT_TRUE(kvt::spool::SetPrinterAccess(u"Page test", PRINTER_ACCESS_USE));
  const SIZE before = Form(u"User Paper 1");
  Run([&](HWND dialog) {
    for (LONG id : {kWidth, kLength, kWidthSpin, kNameCheck, kName}) {
      EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(dialog, id))) << id;
    }
    EXPECT_TRUE(kvt::test::Enabled(GetDlgItem(dialog, kList)));
    kvt::test::Click(GetDlgItem(dialog, kPaperDefaults));
    kvt::test::Click(GetDlgItem(dialog, kPaperOk));
  });
  EXPECT_EQ(Form(u"User Paper 1").cx, before.cx);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

// A store that fails at OK (the right went meanwhile) is told, not lost silently.
TEST_F(UserPaperDialogTest, SizesThatCannotBeStoredAreTold) {
  Run([&](HWND dialog) {
    ASSERT_TRUE(kvt::spool::SetPrinterAccess(u"Page test", PRINTER_ACCESS_USE));
    kvt::test::Click(GetDlgItem(dialog, kPaperOk));
  });
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The user-defined paper settings could not be saved.");
}

// Leaving by the cancel key frees the work list before the command runs on; a focus loss during the
// dialog's destruction then finds nothing to act on.
TEST_F(UserPaperDialogTest, TheCancelKeyFreesTheWorkListOnce) {
  Run([&](HWND dialog) {
    TypeInto(dialog, kWidth, u"12.34");  // the edit keeps the focus as the dialog goes
    EXPECT_NE(ui_.userPaperList, nullptr);
    kvt::test::Cancel(dialog);
  });
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

}  // namespace
}  // namespace ui_test
