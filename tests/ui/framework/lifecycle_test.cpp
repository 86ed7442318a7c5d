// Page sequences as the property sheet drives them: initialisation, activation, refused and
// accepted kill-active, Apply then Cancel, OK, dim-out without permission and the hidden-mark check.
#include "framework/lifecycle.h"
#include "core/constraint/const_imageable_area.h"
#include "core/devmode/ddm_access.h"
#include "framework/change_cycle.h"
#include "framework/keep_data.h"
#include "page_fixture.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

using kvt::test::ShownMessageBoxes;

// What the rows heard, and how they answer a kill-active.
std::vector<UINT> g_codes;
// A nonzero value makes the rows refuse to let the page go.
int g_killAnswer = 0;
LONG g_lifecycleRequest = 0;

// Serves both rows. Notifications are logged and a kill-active is answered from g_killAnswer; a
// command stores g_lifecycleRequest as the row's new setting. The changed items are passed on for
// refreshing only if the value was really stored, so a rejected value causes no update.
int Row(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    // Logging one row only keeps the list at one entry per notification; with both rows logging,
    // the comparisons with a single code would fail.
    if (row->controlId == 3295) g_codes.push_back(code);
    if (code == static_cast<UINT>(PSN_KILLACTIVE)) return g_killAnswer;
  }
  if (message == WM_COMMAND) {
    UiDmData* data = uiGetNowDmData(info->dialog, row);
    const SHORT value = static_cast<SHORT>(g_lifecycleRequest);
    DDMID* changed = nullptr;
    if (uiSetRightData(info, row, data, data->type, &value, &changed) == UI_SET_STORED) {
      uiSetUpDateMsgInfo(info, TRUE, changed, row);
    }
  }
  return 0;
}

constexpr UiDspInfo kLifecyclePaper[] = {{0x0008, 3}};
constexpr UiDspInfo kLifecycleDuplex[] = {{0x0010, 3}};
// The rows differ in their last field: the second carries SubIdTbl_Admin, which keeps its control
// enabled when permission is missing, while the first is dimmed.
const UiControlTbl kLifecycleRows[] = {
    {3295, 1, kLifecyclePaper, UI_CTL_COMBOBOX, 0, Row, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kLifecycleDuplex, UI_CTL_COMBOBOX, 0, Row, nullptr, 3296, UI_ID_NONE, &SubIdTbl_Admin},
};
// Extra controls, belonging to no row, that are disabled without permission; UI_ID_NONE closes the
// list.
constexpr LONG kDimOut[] = {3290, UI_ID_NONE};
const UiControlInfo kLifecycleInfo = {kLifecycleRows, 2, 0, 9999, kNoHelp, kDimOut, 0};
const UiWndInfo kLifecyclePage = {13, &kLifecycleInfo, nullptr};

// The common property-sheet UI's callback: every report of a result.
std::vector<LPARAM> g_reports;
LONG_PTR CALLBACK ComPropSheet(HANDLE, UINT function, LPARAM, LPARAM result) {
  if (function == CPSFUNC_SET_RESULT) g_reports.push_back(result);
  return 1;
}

// Prepares a sheet with one page but leaves opening it to each test, so that a test can first
// change ui_, such as its permission, and have the page's initialisation see it. The logs and the
// kill answer are globals that outlive a test, so they are reset here.
class LifecycleTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ui_.pfnComPropSheet = ComPropSheet;
    g_codes.clear();
    g_reports.clear();
    g_killAnswer = 0;
    MakeSheet({&kLifecyclePage});
  }
  void Open() {
    page_ = OpenPage(13, UI_WND_ROOT, kDetailTemplate, true);
    ASSERT_NE(page_, nullptr);
  }
  // For PSN_APPLY, pshLParam tells the buttons apart: 0 is Apply and 1 is OK. The structure may
  // live on the stack because SendMessageW returns only after the page has handled it.
  LRESULT Notify(int code, LPARAM pshLParam = 0) {
    PSHNOTIFY notify{{frame_, 0, static_cast<UINT>(code)}, pshLParam};
    return SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  // The wanted value travels in a global because the command message carries just the control id;
  // it must be set before sending.
  void Choose(LONG paper) {
    g_lifecycleRequest = paper;
    SendMessageW(page_, WM_COMMAND, 3295, 0);
  }
  std::u16string Text(int id) {
    WCHAR text[300] = {};
    GetWindowTextW(GetDlgItem(page_, id), text, 300);
    return text;
  }
  HWND page_ = nullptr;
};

TEST_F(LifecycleTest, InitialisationAndActivationShowTheSettings) {
  Open();
  EXPECT_NE(uiTabGetCtlDspDataState(page_, &kLifecycleRows[0]), nullptr);  // tables built at WM_INITDIALOG
  EXPECT_TRUE(ui_.allConstCheckDone);
  // Moved away from the default on purpose, so that the check below can show that activation puts
  // it back.
  ui_.displayUnit = 1;
  EXPECT_EQ(Notify(PSN_SETACTIVE), 0);
  EXPECT_EQ(ui_.shownDialogNo, 13);
  EXPECT_EQ(ui_.displayUnit, ui_.defaultUnit);
  EXPECT_EQ(g_codes, std::vector<UINT>{static_cast<UINT>(PSN_SETACTIVE)});
  EXPECT_NE(Text(3291).find(u"Paper size"), std::u16string::npos);
  EXPECT_NE(Text(3296).find(u"2-sided printing"), std::u16string::npos);
  // A label of an unchanged single-item control keeps its text after a change elsewhere.
  SetWindowTextW(GetDlgItem(page_, 3296), u"kept");
  Choose(8);
  EXPECT_EQ(Value(0x0008), 8);
  EXPECT_EQ(Text(3296), u"kept");
}

TEST_F(LifecycleTest, ARefusedKillActiveKeepsThePageAndItsUnit) {
  Open();
  Notify(PSN_SETACTIVE);
  ui_.displayUnit = 1;
  g_killAnswer = 1;
  // A refusal makes the rows hear PSN_SETACTIVE again, yet the display unit stays at 1, whereas an
  // ordinary activation would reset it to the default.
  EXPECT_NE(Notify(PSN_KILLACTIVE), 0);
  EXPECT_EQ(ui_.displayUnit, 1);
  EXPECT_EQ(g_codes.back(), static_cast<UINT>(PSN_SETACTIVE));  // shown again
  g_killAnswer = 0;
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 0);
}

TEST_F(LifecycleTest, ApplyThenCancelReturnsToTheAppliedState) {
  Open();
  Notify(PSN_SETACTIVE);
  Choose(8);
  // Apply keeps a renewal state for a later Cancel, frees the page's tables and marks its record
  // with rebuild. The next activation builds the tables again and clears the mark, so no row data
  // may be held across an Apply.
  EXPECT_EQ(Notify(PSN_APPLY, 0), 0);  // the Apply button
  EXPECT_TRUE(ui_.applied);
  EXPECT_EQ(g_reports.size(), 1u);
  EXPECT_TRUE(uiSetDat_IsExistSettingData(&table_->renewal));
  EXPECT_EQ(uiTabGetCtlDspDataState(page_, &kLifecycleRows[0]), nullptr);  // freed, to be rebuilt
  EXPECT_EQ(ui_.drvUiDoc->controls[13]->rebuild, 1u);
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(ui_.drvUiDoc->controls[13]->rebuild, 0u);
  EXPECT_NE(uiTabGetCtlDspDataState(page_, &kLifecycleRows[0]), nullptr);
  Choose(11);
  EXPECT_EQ(Value(0x0008), 11);
  // Cancel goes back to the last applied paper, 8, and not to the 9 the sheet opened with.
  Notify(PSN_RESET);
  EXPECT_EQ(Value(0x0008), 8);
  EXPECT_EQ(g_reports.size(), 2u);  // the earlier Apply is reported again
}

TEST_F(LifecycleTest, OkLeavesNoRenewalAndCancelWithoutApplyRestoresTheOpeningState) {
  Open();
  Notify(PSN_SETACTIVE);
  Choose(8);
  // Unlike Apply, OK stores no renewal. The later Cancel therefore falls back to 9, the paper at
  // opening, even though 8 had been accepted.
  EXPECT_EQ(Notify(PSN_APPLY, 1), 0);  // OK
  EXPECT_FALSE(uiSetDat_IsExistSettingData(&table_->renewal));
  Notify(PSN_SETACTIVE);
  Choose(11);
  Notify(PSN_RESET);
  EXPECT_EQ(Value(0x0008), 9);
}

TEST_F(LifecycleTest, WithoutPermissionControlsAreDimmedButAdminRowsStay) {
  // Has to precede Open, since the page is initialised there.
  ui_.permission = FALSE;
  Open();
  Notify(PSN_SETACTIVE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 3295)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, 3297)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 3290)));  // dim-out list
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1090)));  // restore defaults
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 3291)));  // the label of a dimmed row
}

TEST_F(LifecycleTest, AHiddenMarkCheckThatCannotRunSwitchesTheSettingsOffAndSaysSo) {
  Open();
  Notify(PSN_SETACTIVE);
  // Set behind the page's back after activation. Apply still succeeds, but it turns the setting
  // back to 0 and shows exactly one message.
  SetValue(0x053B, 1);
  EXPECT_EQ(Notify(PSN_APPLY, 0), 0);  // applied
  EXPECT_EQ(Value(0x053B), 0);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_NE(ShownMessageBoxes()[0].text.find(u"hidden-mark"), std::u16string::npos);
}

TEST_F(LifecycleTest, SettingsThatCannotBeMadePublicKeepThePageAndSayWhy) {
  Open();
  Notify(PSN_SETACTIVE);
  // Written directly into the devmode, past the row handler and uiSetRightData, so the value first
  // meets a check at Apply. The refusal must leave no trace: no applied flag, no report and no
  // renewal.
  table_->current.devmode->dmPublic.dmPaperSize = 4711;  // a paper the model does not know
  EXPECT_NE(Notify(PSN_APPLY, 0), 0);  // the page stays
  EXPECT_FALSE(ui_.applied);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_FALSE(uiSetDat_IsExistSettingData(&table_->renewal));
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_NE(ShownMessageBoxes()[0].text.find(u"not applied"), std::u16string::npos);
}

// A child dialog: titled by the item UiData names (then forgotten), activated at once, and its
// tooltip window forgotten when it is applied.
TEST_F(LifecycleTest, AChildDialogIsTitledActivatedAndForgetsItsTooltip) {
  // Must be set before the window is created, because initialisation reads it for the title and
  // then resets it to 0.
  ui_.childTitleItem = 0x0008;
  const HWND child = OpenPage(13, UI_WND_CHILDDLG, kDetailTemplate, true);
  ASSERT_NE(child, nullptr);
  WCHAR title[64] = {};
  GetWindowTextW(child, title, 64);
  EXPECT_EQ(std::u16string(title), u"Paper size");
  EXPECT_EQ(ui_.childTitleItem, 0);
  EXPECT_EQ(g_codes, std::vector<UINT>{static_cast<UINT>(PSN_SETACTIVE)});  // activated with its init
  ui_.toolTipChild = frame_;
  ui_.toolTipRoot = frame_;
  // Built by hand because Notify sends to page_, not to the child.
  PSHNOTIFY notify{{child, 0, static_cast<UINT>(PSN_APPLY)}, 0};
  SendMessageW(child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  EXPECT_EQ(ui_.toolTipChild, nullptr);
  EXPECT_EQ(ui_.toolTipRoot, frame_);
  // Applying the child cleared only its own tooltip handle, so the borrowed frame handle is taken
  // out of the root's field here.
  ui_.toolTipRoot = nullptr;
}

// A sheet that opens with conflicting settings repairs them at the first page and posts its
// warnings to that page once.
TEST_F(LifecycleTest, TheOpenTimeCheckRunsOncePerSheet) {
  // The table from the fixture was made from the settings as they were, so it is dropped, the
  // source is edited, and a new table is made from it before the page opens.
  uiLParamDeleteLParamTbl(&table_);
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  // Read only to learn the item's type and size for the write that follows; the current value is
  // not used.
  ASSERT_EQ(ddm_GetValue(0x1001, source_.devmode, source_.printerData, &type, &size, &current), DdmOk);
  const DWORD notInstalled = 0, longEdge = 2;
  ASSERT_EQ(ddm_SetValue(0x1001, source_.devmode, source_.printerData, type, size, &notInstalled), DdmOk);
  ASSERT_EQ(ddm_GetValue(0x0010, source_.devmode, source_.printerData, &type, &size, &current), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x0010, source_.devmode, source_.printerData, type, size, &longEdge), DdmOk);
  table_ = uiLParamMakeLParamTbl(nullptr, &ui_, &source_, nullptr);
  Open();
  EXPECT_TRUE(ui_.allConstCheckDone);
  // Two-sided printing was set to 2 while item 0x1001 was 0; the check resolves the conflict by
  // setting it to 1.
  EXPECT_EQ(Value(0x0010), 1);  // repaired
  ASSERT_NE(ui_.conflictTexts, nullptr);
  MSG posted{};
  // Removed from the queue, so the search after the second page opens can find only a newly posted
  // message, and there must be none.
  EXPECT_TRUE(PeekMessageW(&posted, page_, UIMSG_DISPLAYCONSTMSG, UIMSG_DISPLAYCONSTMSG, PM_REMOVE));
  const HWND second = OpenPage(13, UI_WND_ROOT, kDetailTemplate, true);
  EXPECT_FALSE(PeekMessageW(&posted, second, UIMSG_DISPLAYCONSTMSG, UIMSG_DISPLAYCONSTMSG, PM_REMOVE));
  uiComAllConstCheckDestroy(&ui_.conflictTexts);
}

}  // namespace
}  // namespace ui_test
