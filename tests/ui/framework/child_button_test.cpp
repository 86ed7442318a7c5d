// The buttons of child windows as a user clicks them: a page's button opens a modal child dialog on
// copies of the page's settings; the child's OK validates, leaves and applies, and a refusal keeps
// it open; its Cancel drops input without checks; the page takes the child's copy back. The
// page's defaults button with a cascade the user confirms or declines.
#include "framework/button_child.h"
#include "core/devmode/ddm_access.h"
#include "framework/page_proc.h"
#include "page_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/shell_help.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kButtonPageNo = 13, kChildNo = 14;
constexpr int kFontsTemplate = 869;
constexpr LONG kOpenButton = 3311, kPageProbe = 3295, kChildProbe = 1390, kOk = 1092, kCancel = 1091,
               kButtonHelp = 1341;
constexpr DWORD kChildHelpContext = 4321;
constexpr LONG kDefaultsButton = 1090, kSheetButton = 3312;
constexpr DDMID kButtonCopies = 0x000C, kOrientation = 0x0007, kButtonDuplex = 0x0010, kDuplexUnit = 0x1001;

// What the probe rows heard (child: "init", "okcheck", "cancel", "kill <button kind>", "apply",
// "reset"), and how they answer.
std::vector<std::string> g_buttonHeard;
int g_okAnswer = 0;
int g_pageKillAnswer = 0;

int ChildProbe(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (message == WM_INITDIALOG) g_buttonHeard.push_back("init");
  if (message == UIMSG_CANCEL) g_buttonHeard.push_back("cancel");
  if (message == UIMSG_OKCHECK) {
    g_buttonHeard.push_back("okcheck");
    return g_okAnswer;
  }
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code == static_cast<UINT>(PSN_KILLACTIVE)) g_buttonHeard.push_back("kill " + std::to_string(info->buttonKind));
    if (code == static_cast<UINT>(PSN_APPLY)) g_buttonHeard.push_back("apply");
    if (code == static_cast<UINT>(PSN_RESET)) g_buttonHeard.push_back("reset");
  }
  return 0;
}

int PageProbe(MsgInfo*, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_KILLACTIVE)) {
    return g_pageKillAnswer;
  }
  return 0;
}

const UiButtonParam kOkButton{UI_BTN_OK, nullptr, 0};
const UiButtonParam kCancelButton{UI_BTN_CANCEL, nullptr, 0};
const UiButtonParam kHelpButton{UI_BTN_HELP, nullptr, 0};
const UiControlTbl kChildRows[] = {
    {kChildProbe, 0, nullptr, UI_CTL_BUTTON, 0, ChildProbe, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kOk, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kOkButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kCancel, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kCancelButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kButtonHelp, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kHelpButton, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiDialogBox kFontsBox{kFontsTemplate, uiFrameworkPageProc<kChildNo, UI_WND_CHILDDLG>, kChildNo, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp kOpenFonts{&kFontsBox, 0, 0, 0};
const UiButtonParam kOpenButtonParam{UI_BTN_DIALOG, &kOpenFonts, 0};
// The same dialog, opened only after the duplex item's rules were checked.
const UiButtonMakeDisp kOpenFontsChecked{&kFontsBox, 1, kButtonDuplex, 0};
const UiButtonParam kCheckedButtonParam{UI_BTN_DIALOG, &kOpenFontsChecked, 0};
// A one-page child sheet captioned by the duplex item's name; the page count never reads as a check.
const UiDialogBox kFontsTab{kFontsTemplate, uiFrameworkPageProc<kChildNo, UI_WND_CHILDTAB>, kChildNo, UI_ID_NONE, 0, 0};
const UiButtonMakeSheet kFontsSheet{&kFontsTab, 1, UI_ID_NONE, {0, 0}, UI_ID_NONE, kButtonDuplex, 0};
const UiButtonMakeSheet kUncaptionedSheet{&kFontsTab, 1, UI_ID_NONE, {0, 0}, UI_ID_NONE, 0, 0};
const UiButtonParam kSheetButtonParam{UI_BTN_TABSHEET, &kFontsSheet, 0};
const UiButtonParam kDefaultsParam{UI_BTN_DEFAULT, nullptr, 0};
constexpr UiDspInfo kOrientationItem[] = {{kOrientation, 3}};
const UiControlTbl kPageRows[] = {
    {kPageProbe, 1, kOrientationItem, UI_CTL_COMBOBOX, 0, PageProbe, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kOpenButton, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kOpenButtonParam, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kDefaultsButton, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kDefaultsParam, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kSheetButton, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kSheetButtonParam, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiControlInfo kPageInfo = {kPageRows, 4, 0, 9999, kNoHelp, nullptr, 0};
const UiControlInfo kButtonChildInfo = {kChildRows, 4, 0, kChildHelpContext, kNoHelp, nullptr, 0};
const UiWndInfo kButtonPage = {kButtonPageNo, &kPageInfo, nullptr};
const UiWndInfo kButtonChild = {kChildNo, &kButtonChildInfo, nullptr};

class ChildButtonTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    g_buttonHeard.clear();
    g_okAnswer = 0;
    g_pageKillAnswer = 0;
    std::u16string(u"C:\\help\\kvt.hlp").copy(ui_.helpFile, std::size(ui_.helpFile) - 1);
    MakeSheet({&kButtonPage, &kButtonChild});
    page_ = OpenPage(kButtonPageNo, UI_WND_ROOT, kDetailTemplate, true);
    ASSERT_NE(page_, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  }
  void TearDown() override {
    EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
    PageTest::TearDown();
  }
  // The child's own copy of the settings, as a control of the child changes it.
  static void SetChildCopies(HWND child, LONG copies) {
    const UiLParamTbl* table = uiTabGetUiLParamTblPtr(child);
    ASSERT_NE(table, nullptr);
    const auto raw = static_cast<DWORD>(copies);
    ASSERT_EQ(ddm_SetValue(kButtonCopies, table->current.devmode, table->current.printerData, DdmTypeI16, 2, &raw), DdmOk);
  }
  HWND page_ = nullptr;
};

TEST_F(ChildButtonTest, OkHandsTheChildsSettingsBackAndARefusalKeepsTheChildOpen) {
  const LONG before = Value(kButtonCopies);
  kvt::test::QueueDialogScript([&](HWND child) {
    SetChildCopies(child, before + 4);
    g_okAnswer = 1;
    kvt::test::Click(GetDlgItem(child, kOk));
    EXPECT_TRUE(IsWindow(child));  // refused: still open, nothing applied
    EXPECT_EQ(Value(kButtonCopies), before);
    g_okAnswer = 0;
    kvt::test::Click(GetDlgItem(child, kOk));
  });
  kvt::test::Click(GetDlgItem(page_, kOpenButton));
  EXPECT_EQ(g_buttonHeard, (std::vector<std::string>{"init", "okcheck", "okcheck", "kill 1", "apply"}));
  EXPECT_EQ(Value(kButtonCopies), before + 4);
  EXPECT_EQ(ui_.shownDialogNo, kButtonPageNo);  // the page is active again
}

TEST_F(ChildButtonTest, CancelLeavesWithoutChecksAndThePageKeepsItsSettings) {
  const LONG before = Value(kButtonCopies);
  kvt::test::QueueDialogScript([&](HWND child) {
    SetChildCopies(child, before + 4);
    kvt::test::Click(GetDlgItem(child, kCancel));
  });
  kvt::test::Click(GetDlgItem(page_, kOpenButton));
  ASSERT_GE(g_buttonHeard.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(g_buttonHeard.begin(), g_buttonHeard.begin() + 3),
            (std::vector<std::string>{"init", "cancel", "kill 2"}));
  EXPECT_EQ(g_buttonHeard.back(), "reset");
  EXPECT_EQ(std::count(g_buttonHeard.begin(), g_buttonHeard.end(), "okcheck"), 0);
  EXPECT_EQ(Value(kButtonCopies), before);
}

TEST_F(ChildButtonTest, APageThatRefusesToBeLeftOpensNoChild) {
  g_pageKillAnswer = 1;
  kvt::test::Click(GetDlgItem(page_, kOpenButton));
  EXPECT_TRUE(g_buttonHeard.empty());
}

TEST_F(ChildButtonTest, HelpButtonShowsTheDialogsHelpContext) {
  kvt::test::QueueDialogScript([&](HWND child) {
    kvt::test::Click(GetDlgItem(child, kButtonHelp));
    kvt::test::Click(GetDlgItem(child, kCancel));
  });
  kvt::test::Click(GetDlgItem(page_, kOpenButton));
  const auto calls = kvt::test::HelpCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, kChildHelpContext);
  EXPECT_EQ(calls[0].file, u"C:\\help\\kvt.hlp");
}

TEST_F(ChildButtonTest, AChildSheetIsCaptionedByItsItemAndHandsItsCopyBackAfterOk) {
  const LONG before = Value(kButtonCopies);
  std::u16string caption;
  kvt::test::QueueDialogScript([&](HWND sheet) {
    caption = kvt::test::Text(sheet);
    SetChildCopies(kvt::test::CurrentPage(sheet), before + 3);
    kvt::test::Ok(sheet);
  });
  kvt::test::Click(GetDlgItem(page_, kSheetButton));
  EXPECT_EQ(caption, u"2-sided printing");
  EXPECT_EQ(Value(kButtonCopies), before + 3);

  // Without a caption nothing opens.
  MsgInfo info = Context(page_, kButtonPageNo);
  EXPECT_EQ(uiButtonMakeTabSheet(page_, &info, nullptr, &kUncaptionedSheet, table_), -1);
  uiFreeMsgInfo(&info);
}

// A sheet button whose sheet has no caption (its caption item is one the model does not describe)
// is shown disabled, also when the button labels itself from its item.
const UiButtonMakeSheet kUndescribedSheet{&kFontsTab, 1, UI_ID_NONE, {0, 0}, UI_ID_NONE, 0x902F, 0};
const UiButtonParam kUndescribedParam{UI_BTN_TABSHEET, &kUndescribedSheet, 0};
constexpr UiDspInfo kUndescribedItem[] = {{0x902F, 3}};
const UiControlTbl kUndescribedRows[] = {
    {kSheetButton, 1, kUndescribedItem, UI_CTL_BUTTON, 0, nullptr, &kUndescribedParam, kSheetButton, UI_ID_NONE,
     nullptr},
};
const UiControlInfo kUndescribedInfo = {kUndescribedRows, 1, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kUndescribedPage = {kButtonPageNo, &kUndescribedInfo, nullptr};

TEST_F(PageTest, ASheetButtonWhoseSheetCannotOpenIsDisabled) {
  MakeSheet({&kUndescribedPage, &kButtonChild});
  HWND page = OpenPage(kButtonPageNo, UI_WND_ROOT, kDetailTemplate, true);
  ASSERT_NE(page, nullptr);
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page, SW_SHOW);
  NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
  SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(page, kSheetButton)));
  EXPECT_FALSE(uiButtonSheetCanOpen(&ui_, kUncaptionedSheet));
  EXPECT_TRUE(uiButtonSheetCanOpen(&ui_, kFontsSheet));
}

// Long-edge duplex: without the duplex unit the check warns and nothing opens (the settings as they
// were); with the unit nothing conflicts and the child opens.
TEST_F(ChildButtonTest, TheDialogFormsCheckRunsBeforeOpening) {
  struct Case {
    LONG unit;
    bool opened;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.unit);
    g_buttonHeard.clear();
    SetValue(kDuplexUnit, c.unit);
    SetValue(kButtonDuplex, 2);
    const size_t shown = kvt::test::ShownMessageBoxes().size();
    if (c.opened) kvt::test::QueueDialogScript([](HWND child) { kvt::test::Click(GetDlgItem(child, kCancel)); });
    MsgInfo info = Context(page_, kButtonPageNo);
    EXPECT_EQ(uiButtonMakeScreen(page_, &info, &kPageRows[1], &kCheckedButtonParam), 1);
    uiFreeMsgInfo(&info);
    EXPECT_EQ(!g_buttonHeard.empty() && g_buttonHeard[0] == "init", c.opened);
    EXPECT_EQ(kvt::test::ShownMessageBoxes().size(), shown + (c.opened ? 0 : 1));
    EXPECT_EQ(Value(kButtonDuplex), 2);
  }
}

// Landscape on the page and long-edge duplex without the duplex unit elsewhere: restoring the page's
// defaults lets the engine turn duplex off, which the user is asked about.
TEST_F(ChildButtonTest, DefaultsCascadeIsKeptWhenConfirmedAndUndoneWhenDeclined) {
  struct Case {
    int answer;
    LONG duplexAfter;
    LONG orientationAfter;
  };
  for (const Case& c : {Case{IDCANCEL, 2, 2}, Case{IDOK, 1, 1}}) {
    SCOPED_TRACE(c.answer);
    SetValue(kOrientation, 2);
    SetValue(kDuplexUnit, 0);
    SetValue(kButtonDuplex, 2);
    const size_t shown = kvt::test::ShownMessageBoxes().size();
    kvt::test::ScriptMessageBoxAnswers({c.answer});
    kvt::test::Click(GetDlgItem(page_, kDefaultsButton));
    EXPECT_EQ(kvt::test::ShownMessageBoxes().size(), shown + 1);
    EXPECT_EQ(Value(kButtonDuplex), c.duplexAfter);
    EXPECT_EQ(Value(kOrientation), c.orientationAfter);
  }
}

}  // namespace
}  // namespace ui_test
