// Labels: their state by constraint action with and without permission, the entry a control with
// several items shows, and the caption of a button that opens a dialog.
#include "framework/labels.h"
#include "framework/redisplay.h"
#include "page_fixture.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {
namespace {

constexpr UiDspInfo kPaperThenDuplex[] = {{0x0008, 3}, {0x0010, 3}};
constexpr UiDspInfo kMarginsDialog[] = {{0x9010, 3}};  // a pseudo item the model names, without choices
const UiControlTbl kLabelRows[] = {
    {3295, 2, kPaperThenDuplex, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kPaperThenDuplex + 1, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3296, UI_ID_NONE, nullptr},
    {3311, 1, kMarginsDialog, UI_CTL_BUTTON, 0, nullptr, nullptr, 3311, 9124, nullptr},
};
constexpr WORD kRowCount = static_cast<WORD>(std::size(kLabelRows));
const UiControlInfo kLabelInfo = {kLabelRows, kRowCount, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kLabelPage = {13, &kLabelInfo, nullptr};

class LabelsTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kLabelPage});
    page_ = OpenPage(13);
    info_ = Context(page_, 13);
    ASSERT_TRUE(uiTabMakeAllDataTbl(page_, &info_, table_, kLabelRows, kRowCount));
    ASSERT_TRUE(uiGetAllDmIdData(&info_, kLabelRows, kRowCount));
  }
  void TearDown() override {
    uiTabFreeAllDataTbl(&info_, kLabelRows, kRowCount);
    PageTest::TearDown();
  }
  std::u16string Text(int id) {
    WCHAR text[300] = {};
    GetWindowTextW(GetDlgItem(page_, id), text, 300);
    return text;
  }
  HWND page_ = nullptr;
  MsgInfo info_{};
};

TEST_F(LabelsTest, StatesByActionWithAndWithoutPermission) {
  const HWND label = GetDlgItem(page_, 3291);
  const HWND control = GetDlgItem(page_, 3295);
  const struct {
    BOOL permission;
    const WORD* subId;
    SHORT action;
    BOOL controlEnabled;
    BOOL shown, enabled;
  } cases[] = {
      {TRUE, nullptr, 0, TRUE, TRUE, TRUE},
      {TRUE, nullptr, 1, TRUE, TRUE, FALSE},
      {TRUE, nullptr, 15, TRUE, TRUE, FALSE},
      {TRUE, nullptr, 6, TRUE, FALSE, FALSE},
      {FALSE, nullptr, 0, TRUE, TRUE, FALSE},
      {FALSE, nullptr, 6, TRUE, FALSE, FALSE},
      {FALSE, &SubIdTbl_Admin, 6, TRUE, TRUE, TRUE},  // left alone
      {FALSE, &SubIdTbl_AdminDspByControl, 0, FALSE, TRUE, FALSE},
      {FALSE, &SubIdTbl_AdminDspByControl, 0, TRUE, TRUE, TRUE},
      {FALSE, &SubIdTbl_AdminDspByControl, 6, TRUE, FALSE, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.permission << " " << (c.subId == nullptr ? 0 : *c.subId) << " " << c.action);
    ShowWindow(label, SW_SHOW);
    EnableWindow(label, TRUE);
    EnableWindow(control, c.controlEnabled);
    UiControlTbl row = kLabelRows[0];
    row.subId = c.subId;
    local_UpdateDisplyByConstAction(label, &row, c.permission, c.action);
    EXPECT_EQ(Shown(label), c.shown);
    EXPECT_EQ(IsWindowEnabled(label), c.enabled);
  }
}

TEST_F(LabelsTest, AControlShowsItsFirstAllowedItem) {
  const struct {
    SHORT paper, duplex;
    LONG shown;
  } cases[] = {{0, 0, 0}, {6, 0, 1}, {1, 15, 1}, {6, 6, UI_DSPPOS_NONE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paper << " " << c.duplex);
    ASSERT_TRUE(uiTabSetFuncConstAction(page_, 0x0008, c.paper));
    ASSERT_TRUE(uiTabSetFuncConstAction(page_, 0x0010, c.duplex));
    ASSERT_TRUE(uiTabDspTblPosChange(&info_, kLabelRows, 2));
    EXPECT_EQ(uiTabGetDspPos(page_, &kLabelRows[0]), c.shown);
    // One entry is always shown, also when its item is disabled or hidden.
    EXPECT_EQ(uiTabGetDspPos(page_, &kLabelRows[1]), 0);
  }
  // Showing none, the control's label gets no text.
  SetWindowTextW(GetDlgItem(page_, 3291), u"before");
  uiFuncNameSet(&info_, kLabelRows, kRowCount, FALSE);
  EXPECT_EQ(Text(3291), u"before");
  EXPECT_NE(Text(3296).find(u"2-sided printing"), std::u16string::npos);
}

// A button titled by a pseudo item that lists no choices opens a dialog: its caption is the item's
// name with its access letter and the button suffix, as Windows' buttons that open a dialog read.
TEST_F(LabelsTest, AButtonThatOpensADialogEndsInTheButtonSuffix) {
  uiFuncNameSet(&info_, kLabelRows, kRowCount, FALSE);
  EXPECT_EQ(Text(3311), u"Mar&gins...");
}

}  // namespace
}  // namespace ui_test
