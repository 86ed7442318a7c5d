// The device settings page (dialog 5) and the accounting detail dialog (47) opened by the framework
// on variants of the colour model: which item the owner and password edits show, what reaches the
// settings, and what a user without permission may change.
#include "device_page_fixture.h"
#include "core/scrambler/scrambler.h"
#include "framework/dispatch.h"
#include "framework/msg_info.h"
#include "core/util/resource_service.h"
#include "framework/layout_tooltip_hooks.h"
#include "platform/user/controls.h"
#include "framework/tooltips.h"
#include "framework/ui_accessors.h"
#include "pages/device/device_handlers.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

using kvt::test::Enabled;
using kvt::test::Visible;

constexpr int kInitTemplate = 4702, kDetailTemplate = 3520;
constexpr LONG kOwnerKind = 1061, kOwnerName = 1343, kPassword = 1347;

class DevicePage : public DevicePageTest {
 protected:
  void SetUp() override {
    DevicePageTest::SetUp();
    kvt::test::SetUserName(u"alice");
    kvt::test::SetComputerName(u"desk7");
  }
  std::u16string Decoded(DDMID id) {
    LPWSTR plain = nullptr;
    const std::u16string stored = Text(id);
    if (!qvlib_EncodeOrDecodeData(0, stored.c_str(), &plain)) return u"<undecodable>";
    std::u16string text(plain);
    GlobalFree(plain);
    return text;
  }
  // The user types into an edit and leaves it.
  static void TypeAndLeave(HWND edit, const std::u16string& text) {
    kvt::test::Focus(edit);
    SetWindowTextW(edit, text.c_str());
    kvt::test::Focus(GetParent(edit));
  }
};

TEST_F(DevicePage, OwnerKindZeroShowsTheAutomaticNameOnlyWithTheCapability) {
  UseModel(kColourCapabilities | kCapAutoOwner, TRUE);
  SetValue(0x1407, 0);
  HWND page = OpenActive(5, kInitTemplate);
  EXPECT_EQ(kvt::test::Text(Item(page, kOwnerName)), u"alice\\desk7");
  EXPECT_NE(GetWindowLongW(Item(page, kOwnerName), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(Text(0x1401), u"");  // shown, never stored
}

TEST_F(DevicePage, OwnerKindZeroWithoutTheCapabilityShowsNothingAndKindSevenTheTypedName) {
  UseModel(kColourCapabilities, TRUE);
  SetValue(0x1407, 0);
  SetText(0x1401, u"bob");
  HWND page = OpenActive(5, kInitTemplate);
  EXPECT_FALSE(Enabled(Item(page, kOwnerName)));  // no item: nothing to type into
  EXPECT_EQ(kvt::test::Text(Item(page, kOwnerName)), u"");
  kvt::test::Select(Item(page, kOwnerKind), u"Name entered below");
  EXPECT_EQ(Value(0x1407), 7);
  EXPECT_TRUE(Enabled(Item(page, kOwnerName)));
  EXPECT_EQ(kvt::test::Text(Item(page, kOwnerName)), u"bob");
  EXPECT_EQ(kvt::test::Text(Item(page, 1299)), u"Owner na&me:");  // the item's name with the row's access key
  EXPECT_EQ(GetWindowLongW(Item(page, kOwnerName), GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(DevicePage, PasswordsArePlainOrScrambledByCapability) {
  struct Case {
    DWORD capabilities;
    DDMID stored, untouched;
    bool scrambled;
  };
  const Case cases[] = {{kColourCapabilities, 0x1420, 0x1428, false},
                        {kColourCapabilities | kCapScrambled, 0x1428, 0x1420, true}};
  for (const Case& c : cases) {
    UseModel(c.capabilities, TRUE);
    SetValue(0x1407, 7);
    HWND page = OpenActive(5, kInitTemplate);
    TypeAndLeave(Item(page, kPassword), u"4321");
    if (c.scrambled) {
      EXPECT_NE(Text(c.stored), u"4321");
      EXPECT_EQ(Decoded(c.stored), u"4321");
    } else {
      EXPECT_EQ(Text(c.stored), u"4321");
    }
    EXPECT_EQ(Text(c.untouched), u"");
    for (const auto& box : kvt::test::ShownMessageBoxes()) EXPECT_EQ(box.text.find(u"4321"), std::u16string::npos);
  }
}

TEST_F(DevicePage, ChangingTheOwnerKindEmptiesTheShownPassword) {
  UseModel(kColourCapabilities | kCapAutoOwner, TRUE);
  SetValue(0x1407, 7);
  SetText(0x1420, u"1111");
  HWND page = OpenActive(5, kInitTemplate);
  EXPECT_EQ(kvt::test::Text(Item(page, kPassword)), u"1111");
  const std::vector<std::u16string> kinds = kvt::test::Lines(Item(page, kOwnerKind));
  ASSERT_GE(kinds.size(), 2u);
  kvt::test::Select(Item(page, kOwnerKind), 0);
  EXPECT_NE(Value(0x1407), 7);
  EXPECT_EQ(Text(0x1420), u"");
  EXPECT_EQ(kvt::test::Text(Item(page, kPassword)), u"");
}

TEST_F(DevicePage, UserWithoutPermissionCannotChangeModeZeroOwnerSettings) {
  UseModel(kColourCapabilities, FALSE);
  SetValue(0x142B, 0);
  SetValue(0x1407, 7);
  HWND page = OpenActive(5, kInitTemplate);
  EXPECT_FALSE(Enabled(Item(page, kOwnerKind)));
  EXPECT_FALSE(Enabled(Item(page, kOwnerName)));
  EXPECT_FALSE(Enabled(Item(page, kPassword)));
  EXPECT_TRUE(Enabled(Item(page, 1064)));  // the administrators' buttons stay (as the framework rules)
}

// Without permission in account mode 1 the setting type 0x142D decides which half of the detail
// dialog the user may change.
TEST_F(DevicePage, DetailDialogPermissionMatrix) {
  struct Case {
    LONG userType;
    bool fields, checks;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}}) {
    UseModel(kColourCapabilities | kCapAccounting, FALSE);
    SetValue(0x142B, 1);
    SetValue(0x143A, 7);
    SetValue(0x142D, c.userType);
    SetText(0x143C, u"payer");
    HWND dialog = OpenActive(47, kDetailTemplate, UI_WND_CHILDDLG);
    for (LONG id : {1061, 1343, 1347, 3523, 3531}) EXPECT_EQ(Enabled(Item(dialog, id)), c.fields) << id << "/" << c.userType;
    for (LONG id : {3525, 3526, 3527}) EXPECT_EQ(Enabled(Item(dialog, id)), c.checks) << id << "/" << c.userType;
  }
}

TEST_F(DevicePage, DetailDialogWithoutPermissionInModeZeroChangesNothing) {
  UseModel(kColourCapabilities | kCapAccounting, FALSE);
  SetValue(0x142B, 0);
  HWND dialog = OpenActive(47, kDetailTemplate, UI_WND_CHILDDLG);
  for (LONG id : {1061, 1343, 1347, 3523, 3531, 3532, 3525, 3526, 3527, 3521, 3524, 3533, 3534}) {
    EXPECT_FALSE(Enabled(Item(dialog, id))) << id;
  }
}

TEST_F(DevicePage, DetailDialogWithoutChargedUsersHidesTheirControls) {
  UseModel(kColourCapabilities | kCapAccounting, TRUE, kColourCapabilities1 | 0x1000);
  HWND dialog = OpenActive(47, kDetailTemplate, UI_WND_CHILDDLG);
  for (LONG id : {3528, 3531, 3532}) EXPECT_FALSE(Visible(Item(dialog, id))) << id;
  EXPECT_TRUE(Visible(Item(dialog, 3523)));
}

TEST_F(DevicePage, DetailDialogShowsModeOneItemsAndDimsTheChargePasswordWithoutAUser) {
  UseModel(kColourCapabilities | kCapAccounting, TRUE);
  SetValue(0x142B, 1);
  SetText(0x142F, u"ACC1");
  SetText(0x142E, u"ACC0");
  HWND dialog = OpenActive(47, kDetailTemplate, UI_WND_CHILDDLG);
  EXPECT_EQ(kvt::test::Text(Item(dialog, 3523)), u"ACC1");
  EXPECT_FALSE(Enabled(Item(dialog, 3532)));  // no charge user typed
  TypeAndLeave(Item(dialog, 3531), u"payer");
  EXPECT_EQ(Text(0x143C), u"payer");
  EXPECT_TRUE(Enabled(Item(dialog, 3532)));
}

TEST_F(DevicePage, OkWithAnEmptyUserIdWarnsAndKeepsTheDialog) {
  UseModel(kColourCapabilities | kCapAccounting, TRUE);
  SetValue(0x142B, 0);
  SetValue(0x142C, 0);
  SetValue(0x1407, 7);
  HWND dialog = OpenActive(47, kDetailTemplate, UI_WND_CHILDDLG);
  ASSERT_EQ(kvt::test::Text(Item(dialog, kOwnerName)), u"");
  MsgInfo info{};
  uiInitMsgInfo(&info, dialog, nullptr, 47, UIMSG_OKCHECK, UI_WND_CHILDDLG);
  const UiControlTbl* row = uiSameIdTbl(dialog, 47, kOwnerName);
  ASSERT_NE(row, nullptr);
  kvt::test::ResetMessageBoxes();
  EXPECT_EQ(uiInitConstDetailSetForEdit(&info, UIMSG_OKCHECK, 0, 0, row, row->param), 1);  // the dialog stays
  uiFreeMsgInfo(&info);
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(kvt::test::ShownMessageBoxes().front().text, u"Enter a user ID.");
}

// The accounting page: the check for the outside accounting component shows only while the component
// is usable; while it is checked, the account mode is fixed and the details button disabled.
TEST_F(DevicePage, TheAccountingComponentCheckShowsOnlyWhileTheComponentIsUsable) {
  constexpr LONG kUseComponent = 3479, kAccountMode = 3474, kDetails = 3581;
  constexpr DDMID kUseComponentItem = 0x1442;
  UseModel(kColourCapabilities | kCapAccounting, TRUE);
  HWND page = OpenActive(46, 3580);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Visible(Item(page, kUseComponent))) << "no component is installed";
  UiData* data = uiGetUiData(page);
  ASSERT_NE(data, nullptr);
  data->enableAltQMR = TRUE;
  struct Case {
    LONG use;
    bool modeEnabled, detailsEnabled;
  };
  for (const Case& c : {Case{1, false, false}, Case{0, true, true}}) {
    SetValue(kUseComponentItem, c.use);
    NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
    EXPECT_TRUE(Visible(Item(page, kUseComponent))) << c.use;
    EXPECT_EQ(IsDlgButtonChecked(page, kUseComponent), static_cast<UINT>(c.use));
    EXPECT_EQ(Enabled(Item(page, kAccountMode)), c.modeEnabled) << c.use;
    EXPECT_EQ(Enabled(Item(page, kDetails)), c.detailsEnabled) << c.use;
  }
}

TEST_F(DevicePage, DefaultsWithoutPermissionRestoreOnlyTheUsersItems) {
  UseModel(kColourCapabilities, FALSE);
  SetValue(0x142B, 1);
  SetText(0x141E, u"carol");
  SetText(0x1401, u"dave");
  HWND page = OpenActive(5, kInitTemplate);
  kvt::test::Click(Item(page, 1090));
  EXPECT_EQ(Text(0x141E), u"");
  EXPECT_EQ(Text(0x1401), u"dave");
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The sheet's tooltip windows come with the first page of their kind; the tray tooltip record is made
// once from the model's input trays and freed with the sheet.
TEST_F(DevicePage, TooltipWindowAndTrayRecordOfTheSheet) {
  UseModel(kColourCapabilities, TRUE);
  HWND page = OpenActive(5, kInitTemplate);
  HWND toolTip = nullptr;
  ASSERT_TRUE(uiData_GetToolTip(&ui_, UI_WND_ROOT, &toolTip));
  ASSERT_NE(toolTip, nullptr);
  ASSERT_TRUE(uiCreateToolTip(page));
  UiTrayToolTip* record = ui_.trayToolTip;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->tooltip, toolTip);
  const WORD bins[] = {7, 1, 2, 257, 4};  // the colour model's input trays
  EXPECT_EQ(record->trays, local_SetdwTray(bins, 5));
  EXPECT_NE(record->trays, 0u);
  ASSERT_TRUE(uiCreateToolTip(page));
  EXPECT_EQ(ui_.trayToolTip, record);  // made once
  uiFreeToolTip(&ui_);
  EXPECT_EQ(ui_.trayToolTip, nullptr);
}

// The tray tools over the printer picture of the paper page: tray 1's rectangle from its picture
// item's size record, its text the paper loaded there; a tray without a picture item fails the call.
TEST_F(DevicePage, TrayTooltipsTellThePaperLoaded) {
  UseModel(kColourCapabilities, TRUE, kColourCapabilities1, true);
  SetValue(0x1801, 9);   // A4
  SetValue(0x1810, 1);   // portrait
  SetValue(0x1202, 0);   // tray 3 (bin 3) is not there; trays 2 and 3 of the model have no picture item
  HWND page = OpenActive(1, 520);  // the paper page with the printer picture
  ASSERT_TRUE(uiCreateToolTip(page));
  UiTrayToolTip* record = ui_.trayToolTip;
  ASSERT_NE(record, nullptr);
  record->trays = 0x1;  // tray 1 only
  ASSERT_TRUE(uiAddtooltoToolTip(page, *record, resource_get_hInstance()));
  MsgInfo info{};
  uiInitMsgInfo(&info, page, nullptr, 1, UIMSG_REDISPLAY, UI_WND_ROOT);
  EXPECT_TRUE(uiSettooltoToolTip(&info, page));
  EXPECT_EQ(std::u16string(record->texts[0]), u"A4Portrait");
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = page;
  tool.uId = 1;
  ASSERT_TRUE(SendMessageW(record->tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
  RECT frame{};
  GetWindowRect(GetDlgItem(page, 1187), &frame);
  POINT corner{frame.left, frame.top};
  ScreenToClient(page, &corner);
  EXPECT_EQ(tool.rect.left, corner.x + 10);
  EXPECT_EQ(tool.rect.top, corner.y + 20);
  EXPECT_EQ(tool.rect.right, corner.x + 60);
  EXPECT_EQ(tool.rect.bottom, corner.y + 40);
  record->trays = 0x4;  // bin 2: installed (0x1203 on) but no picture item in the model
  SetValue(0x1203, 1);
  EXPECT_FALSE(uiSettooltoToolTip(&info, page));
  uiFreeMsgInfo(&info);
  uiFreeToolTip(&ui_);
}

// The layout icons' six tools over a picture of a page, their texts from the page's settings.
TEST_F(DevicePage, LayoutIconTooltipsOverAPagesPicture) {
  UseModel(kColourCapabilities, TRUE);
  SetValue(0x0007, 2);  // landscape
  HWND page = OpenActive(6, 503);
  MsgInfo info{};
  uiInitMsgInfo(&info, page, nullptr, 6, UIMSG_REDISPLAY, UI_WND_ROOT);
  ASSERT_TRUE(local_LayoutIconToolTipInit(&info));
  HWND toolTip = nullptr;
  ASSERT_TRUE(uiData_GetToolTip(&ui_, UI_WND_ROOT, &toolTip));
  EXPECT_EQ(SendMessageW(toolTip, TTM_GETTOOLCOUNT, 0, 0), 6);
  EXPECT_TRUE(local_LayoutIconToolTipUpdate(&info, 1310));
  ASSERT_NE(ui_.layoutToolTip, nullptr);
  EXPECT_NE(std::u16string(ui_.layoutToolTip->slots[0].text).find(u"Landscape"), std::u16string::npos);
  EXPECT_FALSE(local_LayoutIconToolTipUpdate(&info, 4242));  // no such picture
  uiFreeMsgInfo(&info);
  EXPECT_TRUE(uiBitmapLayoutTTDelete(&ui_));
  EXPECT_EQ(ui_.layoutToolTip, nullptr);
}

}  // namespace
}  // namespace ui_test
