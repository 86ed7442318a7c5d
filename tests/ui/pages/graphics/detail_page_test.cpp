// The detail page over a sheet of the colour model: the mail address blocks leaving the page while
// it is empty and is stored as typed, the version dialog's way out skips that check once, the font
// button opens nothing without an address; the application zoom within the model's range, the value
// combo emptied, the zoom range message and the font dialog's note.
#include "pages/detail/detail_page.h"
#include "pages/detail/font_dialog.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/dispatch.h"
#include "framework/page_tables.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ui_test {
namespace {

using kvt::test::ShownMessageBoxes;

constexpr LONG kDetailPage = 13;
constexpr LONG kMailCheck = 3292, kMailEdit = 3294, kFontButton = 3311;
constexpr LONG kValueCombo = 3303, kValueLabel = 3304, kZoomEdit = 1010;
constexpr DDMID kMailNotice = 0x141A, kMailAddress = 0x141B, kZoomSwitch = 0x52C, kScale = 0x000B;
constexpr char16_t kEmptyAddressText[] =
    u"Mail notice is switched on, but Mail address is empty.\nA mail notice needs an address.\n"
    u"Enter the mail address the notice is sent to.";

class DetailPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&uiWndInfoDetail});
    page_ = OpenPage(kDetailPage, UI_WND_ROOT, kDetailTemplate, true);
    ASSERT_NE(page_, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    Notify(PSN_SETACTIVE);
  }
  LRESULT Notify(int code) {
    PSHNOTIFY notify{{frame_, 0, static_cast<UINT>(code)}, 0};
    return SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  std::u16string StoredAddress() {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(kMailAddress, table_->current.devmode, table_->current.printerData, &type, &size, &value),
              DdmOk);
    return value != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(value)) : u"";
  }
  HWND page_ = nullptr;
};

TEST_F(DetailPageTest, AnEmptyMailAddressKeepsThePageUntilOneIsTyped) {
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, kMailEdit))) << "dimmed while the notice is off";
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 0) << "without the notice no address is needed";
  EXPECT_TRUE(ShownMessageBoxes().empty());
  SetValue(kMailNotice, 1);
  Notify(PSN_SETACTIVE);
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(page_, kMailEdit)));
  EXPECT_NE(Notify(PSN_KILLACTIVE), 0) << "the page is not left";
  auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kEmptyAddressText);
  EXPECT_EQ(boxes[0].caption, u"Printer Settings");
  EXPECT_NE(boxes[0].flags & MB_ICONWARNING, 0u);
  EXPECT_EQ(GetFocus(), GetDlgItem(page_, kMailEdit));

  kvt::test::Type(GetDlgItem(page_, kMailEdit), u"print-room@example.com");
  EXPECT_EQ(StoredAddress(), u"print-room@example.com") << "a free text item stores what is typed";
  kvt::test::ResetMessageBoxes();
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(DetailPageTest, AnAddressWithRefusedCharactersIsNamedWithItsLengthRange) {
  SetValue(kMailNotice, 1);
  Notify(PSN_SETACTIVE);
  kvt::test::Type(GetDlgItem(page_, kMailEdit), u"print room");
  EXPECT_NE(Notify(PSN_KILLACTIVE), 0);
  const auto boxes = ShownMessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, u"Mail address must be 1 to 128 letters or digits long.\n\n\" \" cannot be typed here.")
      << "the refused character is named";
  EXPECT_NE(StoredAddress(), u"print room") << "a refused text is not kept";
}

TEST_F(DetailPageTest, LeavingForTheVersionDialogSkipsTheAddressCheckOnce) {
  UiData* data = uiGetUiData(page_);
  ASSERT_NE(data, nullptr);
  SetValue(kMailNotice, 1);
  Notify(PSN_SETACTIVE);
  data->skipNullCheck = TRUE;  // what the version button sets before its dialog opens
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 0);
  for (const auto& box : ShownMessageBoxes()) ADD_FAILURE() << std::string(box.text.begin(), box.text.end());
  EXPECT_FALSE(data->skipNullCheck);
  Notify(PSN_SETACTIVE);
  EXPECT_NE(Notify(PSN_KILLACTIVE), 0) << "the next time the check runs again";
}

TEST_F(DetailPageTest, TheFontButtonOpensNothingWhileTheNoticeHasNoAddress) {
  HWND button = GetDlgItem(page_, kFontButton);
  SetValue(kMailNotice, 1);
  Notify(PSN_SETACTIVE);
  CheckDlgButton(page_, kMailCheck, BST_CHECKED);
  SendMessageW(page_, WM_COMMAND, static_cast<WPARAM>(kFontButton | BN_CLICKED << 16), reinterpret_cast<LPARAM>(button));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kEmptyAddressText);
  EXPECT_EQ(GetFocus(), GetDlgItem(page_, kMailEdit));
}

TEST_F(DetailPageTest, ADoubleClickInTheConfigurationListChangesASettingOnlyWithPermission) {
  HWND list = GetDlgItem(page_, 3300);
  ASSERT_EQ(kvt::test::Lines(list),
            (std::vector<std::u16string>{u"Application zoom\tOff", u"Image compression\tLossless"}));
  kvt::test::Select(list, 1);
  const LONG before = Value(0x014A);
  const auto doubleClick = [&] {
    SendMessageW(page_, WM_COMMAND, static_cast<WPARAM>(3300 | LBN_DBLCLK << 16), reinterpret_cast<LPARAM>(list));
  };
  ui_.permission = FALSE;
  doubleClick();
  EXPECT_EQ(Value(0x014A), before);
  ui_.permission = TRUE;
  doubleClick();
  EXPECT_NE(Value(0x014A), before) << "a double click moves to the next choice";
}

// The application zoom of the colour model (25 to 400 %): its edit follows the switch chosen in the
// value combo, and a percentage stored outside the range keeps the page until one is typed.
TEST_F(DetailPageTest, AStoredZoomOutsideTheModelsRangeKeepsThePageUntilOneIsTyped) {
  HWND list = GetDlgItem(page_, 3300), combo = GetDlgItem(page_, kValueCombo), edit = GetDlgItem(page_, kZoomEdit);
  kvt::test::Select(list, u"Application zoom\tOff");
  EXPECT_EQ(kvt::test::Text(GetDlgItem(page_, kValueLabel)), u"Appli&cation zoom:");
  EXPECT_EQ(kvt::test::Lines(combo), (std::vector<std::u16string>{u"On", u"Off"}));
  EXPECT_FALSE(IsWindowEnabled(edit)) << "the switch is off";
  SetValue(kScale, 500);
  kvt::test::Select(combo, u"On");
  ASSERT_EQ(Value(kZoomSwitch), 1);
  ASSERT_TRUE(IsWindowEnabled(edit));
  EXPECT_EQ(kvt::test::Text(edit), u"500");

  kvt::test::Focus(edit);
  kvt::test::Focus(GetDlgItem(page_, kMailCheck));
  auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Scale must lie between 25 and 400.");
  EXPECT_EQ(GetFocus(), edit);
  // Leaving the page moves the focus out of the edit, which tells the range once more.
  kvt::test::ResetMessageBoxes();
  EXPECT_NE(Notify(PSN_KILLACTIVE), 0) << "the page is not left";
  boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Scale must lie between 25 and 400.");
  kvt::test::ResetMessageBoxes();

  SetDlgItemTextW(page_, kZoomEdit, u"");
  kvt::test::Type(edit, u"150");
  kvt::test::Focus(GetDlgItem(page_, kMailCheck));
  EXPECT_EQ(Value(kScale), 150);
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// A value combo left without a choice it may show is emptied, disabled, and labelled as a setting.
TEST_F(DetailPageTest, AValueComboWithNoChoiceLeftIsEmptiedAndLabelledAsASetting) {
  HWND combo = GetDlgItem(page_, kValueCombo), label = GetDlgItem(page_, kValueLabel);
  kvt::test::Select(GetDlgItem(page_, 3300), u"Application zoom\tOff");
  ASSERT_EQ(kvt::test::Lines(combo).size(), 2u);
  for (LONG choice : {0, 1}) ASSERT_TRUE(uiTabSetConstInfoByAppointDdmId(page_, kZoomSwitch, choice, 6));
  // The combo alone activated again, with the choices' states as they are now.
  MsgInfo info = Context(page_, kDetailPage, WM_NOTIFY);
  const UiControlTbl* row = uiSameIdTbl(page_, kDetailPage, kValueCombo);
  ASSERT_NE(row, nullptr);
  info.common = uiSearchControlFunc(row->type);
  PSHNOTIFY activate{{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)}, 0};
  uiDspDtl_ConfigSet(&info, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate), row, row->param);
  EXPECT_TRUE(kvt::test::Lines(combo).empty());
  EXPECT_EQ(kvt::test::Text(label), u"Setting:");
  EXPECT_FALSE(IsWindowEnabled(combo));
  EXPECT_FALSE(IsWindowEnabled(label));
  uiFreeMsgInfo(&info);
}

TEST_F(DetailPageTest, TheZoomRangeMessagePrintsThirtyTwoBitLimits) {
  EXPECT_EQ(local_AppZoomRangeMessage(u"Scale", 25, 400), u"Scale must lie between 25 and 400.");
  EXPECT_EQ(local_AppZoomRangeMessage(u"Scale", INT32_MIN, INT32_MAX),
            u"Scale must lie between -2147483648 and 2147483647.");
}

TEST(FontNoteTest, FurtherTextsJoinOnlyWhileTheWholeNoteFits) {
  struct Case {
    size_t first, second, third;
    std::u16string expectedTail;  // after the first text
    size_t firstKept;
  };
  const Case cases[] = {
      {10, 1, 1, u"\nb\nc", 10},
      {382, 1, 0, u"\nb", 382},        // 382 + LF + b + end = 385; the empty third needs one more LF
      {383, 1, 1, u"", 383},           // one character over: both left out
      {400, 1, 1, u"", 384},           // the first is cut to 384
      {10, 200, 1, u"\n" + std::u16string(127, u'b') + u"\nc", 10},  // a further text is cut to 127
  };
  for (const Case& c0 : cases) {
    const std::u16string note =
        uiFnt_BuildNote(std::u16string(c0.first, u'a'), std::u16string(c0.second, u'b'), std::u16string(c0.third, u'c'));
    EXPECT_EQ(note, std::u16string(c0.firstKept, u'a') + c0.expectedTail) << c0.first << "/" << c0.second;
    EXPECT_LT(note.size(), kFontNoteChars);
  }
}

TEST_F(DetailPageTest, TheFontDialogShowsItsNote) {
  HWND dialog = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(869), page_, uiDlgFont,
                                   reinterpret_cast<LPARAM>(table_));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 1315)),
            u"Fonts that the printer holds are used in place of TrueType fonts where the substitution table says "
            u"so.\nDownloading as outline keeps the text sharp at every size.\nDownloading as bitmap prints faster "
            u"on small sizes.");
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace ui_test
