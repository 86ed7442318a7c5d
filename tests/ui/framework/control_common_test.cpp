// What all control types share: states by constraint action, visibility rules, picture lists, the
// changed-ID list and rebuilding an item's choices while another window reads them.
#include "framework/control_common.h"
#include "framework/keep_data.h"
#include "framework/redisplay.h"
#include "page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr UiDspInfo kCommonPaper[] = {{0x0008, 3}};
constexpr UiDspInfo kCommonDuplex[] = {{0x0010, 3}};
// The combo box 3297 and the edit 1010 both show the duplex item. The child window below uses only
// the first two rows, so it shares both items with the page.
const UiControlTbl kCommonRows[] = {
    {3295, 1, kCommonPaper, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kCommonDuplex, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3296, UI_ID_NONE, nullptr},
    {1010, 1, kCommonDuplex, UI_CTL_EDIT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiControlInfo kCommonInfo = {kCommonRows, 3, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kCommonPage = {13, &kCommonInfo, nullptr};
const UiControlInfo kCommonChildInfo = {kCommonRows, 2, 0, 0, kNoHelp, nullptr, 0};
const UiWndInfo kCommonChild = {4, &kCommonChildInfo, nullptr};

// The control's own visibility (the test pages themselves are not shown).

class ControlCommonTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kCommonPage, &kCommonChild});
    page_ = OpenPage(13);
    ASSERT_NE(page_, nullptr);
    info_ = Context(page_, 13);
    ASSERT_TRUE(uiTabMakeAllDataTbl(page_, &info_, table_, kCommonRows, 3));
    ASSERT_TRUE(uiGetAllDmIdData(&info_, kCommonRows, 3));
  }
  // The data tables are released while info_ is still valid, because freeing them needs it; info_
  // itself goes next.
  void TearDown() override {
    uiTabFreeAllDataTbl(&info_, kCommonRows, 3);
    uiFreeMsgInfo(&info_);
    PageTest::TearDown();
  }
  HWND page_ = nullptr;
  MsgInfo info_{};
};

TEST_F(ControlCommonTest, ActionsGiveControlsAndEditsTheirStates) {
  const HWND combo = GetDlgItem(page_, 3295);
  const HWND edit = GetDlgItem(page_, 1010);
  const auto readOnly = [&] { return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0; };
  // The order of the cases matters, as each starts from the state the previous one left. Action 14
  // has to show and enable again what 6 hid and disabled, and 15 has to take away the read-only
  // style that 14 gave the edit, while disabling only the combo box.
  const struct {
    SHORT action;
    bool shown, enabled;          // any control
    bool editEnabled, editReadOnly;
  } cases[] = {{0, true, true, true, false},   {1, true, false, false, false}, {6, false, false, false, false},
               {14, true, true, true, true},   {15, true, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_TRUE(uiUpdateDisplayByConstAction(combo, c.action));
    EXPECT_EQ(Shown(combo) != FALSE, c.shown);
    EXPECT_EQ(IsWindowEnabled(combo) != FALSE, c.enabled);
    EXPECT_TRUE(uiUpdateDisplayByConstActionForEdit(edit, 1010, c.action));
    EXPECT_EQ(Shown(edit) != FALSE, c.shown);
    EXPECT_EQ(IsWindowEnabled(edit) != FALSE, c.editEnabled);
    EXPECT_EQ(readOnly(), c.editReadOnly);
  }
  EXPECT_FALSE(uiUpdateDisplayByConstAction(nullptr, 0));
  // The shown item's action reaches the control.
  ASSERT_TRUE(uiTabSetFuncConstAction(page_, 0x0010, kActionHidden));
  SHORT action = 0;
  // Looks up the action recorded for the row's item, returns it and applies it to the control in
  // one call; hence 3297 is hidden afterwards without a separate update.
  EXPECT_TRUE(uiCheckFuncConst(page_, &kCommonRows[1], &action));
  EXPECT_EQ(action, kActionHidden);
  EXPECT_FALSE(Shown(GetDlgItem(page_, 3297)));
}

TEST_F(ControlCommonTest, VisibilityFollowsTheReferenceControl) {
  // Each rule names a reference control, the item it must be showing, an optional comparison with
  // a value, and a label that follows the control. Paper is 9, so comparing with 9 shows the
  // control and with 8 hides it. In the last case 3295 shows paper and not item 0x0010, so the
  // control is hidden.
  const struct {
    UiShowRule rule;
    BOOL visible;
  } cases[] = {{{3295, 0x0008, 0, 0, 3296}, TRUE},
               {{3295, 0x0008, UI_SHOWRULE_COMPARE, 9, 3296}, TRUE},
               {{3295, 0x0008, UI_SHOWRULE_COMPARE, 8, 3296}, FALSE},
               {{3295, 0x0010, 0, 0, UI_ID_NONE}, FALSE}};
  for (const auto& c : cases) {
    // Neither TRUE nor FALSE, so a call that leaves the result unwritten is noticed.
    BOOL visible = -1;
    // This call only works out the answer; uiShowWindow below is the one that changes the control
    // and its label.
    EXPECT_TRUE(uiShowWindowStatus(&info_, page_, &kCommonRows[1], &c.rule, &visible));
    EXPECT_EQ(visible, c.visible);
    EXPECT_TRUE(uiShowWindow(&info_, page_, &kCommonRows[1], &c.rule));
    EXPECT_EQ(Shown(GetDlgItem(page_, 3297)), c.visible);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page_, 3297)), c.visible);
    if (c.rule.labelId != UI_ID_NONE) {
      EXPECT_EQ(Shown(GetDlgItem(page_, 3296)), c.visible);
    }
  }
  const UiShowRule missing{4711, 0x0008, 0, 0, UI_ID_NONE};
  BOOL visible = FALSE;
  // A reference control that does not exist is a failure of the call, not an answer of hidden.
  EXPECT_FALSE(uiShowWindowStatus(&info_, page_, &kCommonRows[1], &missing, &visible));
}

TEST_F(ControlCommonTest, APictureListKeepsWhatLoadsAndSaysWhenAnIconIsMissing) {
  const size_t before = kvt::test::LiveGlobalBlocks();
  const LONG bitmaps[] = {895, 896, -1};
  // Both lists end with -1. The icon that cannot be loaded stands between two that can, so finding
  // 253 afterwards shows that loading went on past the failure.
  const LONG icons[] = {252, 4711, 253, -1};
  EXPECT_FALSE(uiCreatePicList(&info_, bitmaps, icons));
  EXPECT_NE(uiGetCommonIcon(&info_, 252), nullptr);
  EXPECT_NE(uiGetCommonIcon(&info_, 253), nullptr);
  EXPECT_EQ(uiGetCommonIcon(&info_, 4711), nullptr);
  EXPECT_NE(uiGetCommonBitmap(&info_, 896), nullptr);
  const LONG bitmapsAgain[] = {895, -1};
  EXPECT_TRUE(uiCreatePicList(&info_, bitmapsAgain, nullptr));  // kept once
  // One call is enough although 895 was requested twice, and the ID that never loaded does no
  // harm. The block count taken at the start shows nothing is left behind.
  EXPECT_TRUE(uiDestroyPicList(&info_, bitmaps, icons));
  EXPECT_EQ(uiGetCommonIcon(&info_, 252), nullptr);
  EXPECT_EQ(kvt::test::LiveGlobalBlocks(), before);
  const LONG missingBitmap[] = {4711, -1};
  EXPECT_FALSE(uiCreatePicList(&info_, missingBitmap, nullptr));
}

TEST_F(ControlCommonTest, ChangedIdsAreAppended) {
  const DDMID first[] = {0x0008, 0x0010};
  EXPECT_TRUE(uiAddChangedId(&info_, first, 2));
  const DDMID more[] = {0x000D};
  EXPECT_TRUE(uiAddChangedId(&info_, more, 1));
  // The two calls build one list ended by zero: 0x0008, 0x0010, 0x000D, 0.
  ASSERT_NE(info_.changedIds, nullptr);
  EXPECT_EQ(info_.changedIds[0], 0x0008);
  EXPECT_EQ(info_.changedIds[2], 0x000D);
  EXPECT_EQ(info_.changedIds[3], 0);
  kvt::test::FailAllocationAt(1);
  // When the longer list cannot be allocated, the existing one must stay in place and readable.
  EXPECT_FALSE(uiAddChangedId(&info_, more, 1));
  kvt::test::FailAllocationAt(0);
  EXPECT_EQ(info_.changedIds[2], 0x000D);
}

TEST_F(ControlCommonTest, RebuiltChoicesAreWhatEveryWindowReadsWithMatchingTables) {
  const HWND child = OpenPage(4, UI_WND_CHILDDLG);
  MsgInfo childInfo = Context(child, 4);
  ASSERT_TRUE(uiTabMakeAllDataTbl(child, &childInfo, table_, kCommonRows, 2));
  UiSelInfo* shared = uiTabGetUiSelInfoTblPtr(page_, 0x0008);
  // Page and child hold the same record for the paper item, one reference each.
  ASSERT_EQ(shared->refCount, 2);
  // Remembers the number and not the info pointer, since the rebuild may replace what the record
  // points to.
  const LONG choices = cdmGetSelectItemNum(shared->info);
  ASSERT_TRUE(uiSelectinfoReMake(child, 4, 0x0008));
  // The record itself stays at its address with both references, so the page's pointer remains
  // valid although the rebuild was asked for through the child.
  EXPECT_EQ(uiTabGetUiSelInfoTblPtr(page_, 0x0008), shared);
  EXPECT_EQ(shared->refCount, 2);
  EXPECT_EQ(uiGetNowSelInfo(page_, &kCommonRows[0]), uiGetNowSelInfo(child, &kCommonRows[0]));
  EXPECT_EQ(cdmGetSelectItemNum(shared->info), choices);
  // The constraint table has one entry per choice, so its length must match the rebuilt choices.
  EXPECT_EQ(uiTabGetConstInfoByAppointDdmId(child, 0x0008)->count, cdmGetSelectItemNum(shared->info));
  uiTabFreeAllDataTbl(&childInfo, kCommonRows, 2);
  // Freeing the child's tables gives up only its own reference; the page still uses the record
  // until TearDown.
  EXPECT_EQ(shared->refCount, 1);
}

}  // namespace
}  // namespace ui_test
