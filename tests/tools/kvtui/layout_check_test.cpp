// The layout faults kvtui finds in a dialog: a label cut at its control's edge, a control lying over
// another, a combo box's line under its arrow, an access letter two controls mark, a shown radio group
// with none chosen, a drop-down list that shows no value and an icon control that draws nothing; a
// tidy dialog has none.
#include "layout_check.h"
#include "template_window.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/win/path_map.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

constexpr int kControls = 200, kEdit = 201, kList = 202, kEditable = 203, kStaple = 204, kPortrait = 205, kLandscape = 206, kOwnerDrawn = 209,
              kHidden = 217, kIcon = 218;


// The owner-drawn combo box's lines: their text at the left of the field, as the pages draw theirs.
INT_PTR CALLBACK DrawingLines(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_DRAWITEM) return FALSE;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  WCHAR text[128] = {};
  SendMessageW(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
  TextOutW(item->hDC, item->rcItem.left + 2, item->rcItem.top, text, static_cast<int>(std::u16string(text).size()));
  return TRUE;
}

class LayoutCheckTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/usertest.vrm");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }
  void Open(DLGPROC procedure) {
    dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(kControls), nullptr, procedure, 0);
    ASSERT_NE(dialog_, nullptr);
    // As the dialog's settings would: one of its radio buttons chosen.
    CheckRadioButton(dialog_, kPortrait, kLandscape, kPortrait);
    ShowWindow(dialog_, SW_SHOW);
  }
  std::vector<std::string> Faults() { return kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog_)); }

  HMODULE module_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(LayoutCheckTest, EachFaultIsNamedWithTheControlsAUserSees) {
  Open(&DrawingLines);
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  SetDlgItemTextW(dialog_, kStaple, u"A label far too long for its check box");
  SendDlgItemMessageW(dialog_, kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A line far wider than its combo box"));
  SendDlgItemMessageW(dialog_, kList, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageW(dialog_, kOwnerDrawn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Drawn by the page, too wide"));
  SendDlgItemMessageW(dialog_, kOwnerDrawn, CB_SETCURSEL, 0, 0);
  // An editable combo box's text is its edit's, which scrolls inside the field: no fault.
  SetDlgItemTextW(dialog_, kEditable, u"C:\\A folder with a long name\\and a longer file name.csv");
  RECT list{};
  GetWindowRect(GetDlgItem(dialog_, kList), &list);
  POINT at{list.left, list.top};
  ScreenToClient(dialog_, &at);
  SetWindowPos(GetDlgItem(dialog_, kEdit), nullptr, at.x + 10, at.y + 2, 40, 10, SWP_NOZORDER);

  const std::vector<kvt::ui::LayoutFault> faults = kvt::ui::FindLayoutFaults(dialog_);
  std::vector<std::pair<kvt::ui::LayoutFaultKind, int>> found;
  for (const auto& fault : faults) found.emplace_back(fault.kind, fault.control);
  using Kind = kvt::ui::LayoutFaultKind;
  EXPECT_EQ(found, (std::vector<std::pair<Kind, int>>{
                       {Kind::kUnderArrow, kList}, {Kind::kCutLabel, kStaple}, {Kind::kUnderArrow, kOwnerDrawn}, {Kind::kOverlap, kEdit}}))
      << testing::PrintToString(kvt::ui::FaultTexts(faults));
  EXPECT_EQ(faults.back().other, kList);
  EXPECT_EQ(faults[1].text, "control 204 (\"A label far too long for its check box\"): its label does not fit its rectangle");
}

// A user may choose any line of a drop-down list: one that would run under the arrow is a fault
// while another is shown, and the list still shows its own line after the look.
TEST_F(LayoutCheckTest, EveryLineOfADropDownListFitsItsField) {
  Open(&QuietDialog);
  HWND list = GetDlgItem(dialog_, kList);
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"));
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"B5"));
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"C line far wider than its combo box"));
  EXPECT_EQ(Faults(), std::vector<std::string>{
                          "control 202 (\"A4\"): its line \"C line far wider than its combo box\" runs under its arrow"});
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
}

// A group box may hold controls; one that straddles its frame lies over it.
TEST_F(LayoutCheckTest, AGroupBoxHoldsWhatLiesWhollyInsideIt) {
  Open(&QuietDialog);
  HWND group = CreateWindowExW(0, WC_BUTTONW, u"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 4, 4, 166, 64, dialog_,
                               reinterpret_cast<HMENU>(300), nullptr, nullptr);
  ASSERT_NE(group, nullptr);
  SendMessageW(group, WM_SETFONT, SendMessageW(dialog_, WM_GETFONT, 0, 0), FALSE);
  std::vector<std::string> faults = Faults();
  EXPECT_EQ(faults, std::vector<std::string>{}) << testing::PrintToString(faults);
  SetWindowPos(group, nullptr, 0, 0, 166, 44, SWP_NOZORDER | SWP_NOMOVE);
  faults = Faults();
  ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
  EXPECT_EQ(faults[0], "control 202 lies over control 300 (\"Group\")");
}

// Alt with a letter reaches the first control that marks it: a second one that a user sees marks it
// in vain, whatever its case; "&&" is an ampersand, and a hidden control marks nothing.
TEST_F(LayoutCheckTest, AnAccessLetterTwoShownControlsMarkIsAFault) {
  Open(&QuietDialog);
  struct Case {
    const char16_t* staple;  // the check box's text, beside "&Portrait" and "&Landscape"
    const char16_t* hidden;  // the hidden button's
    bool twice;
  };
  const Case cases[] = {{u"&Staple", u"&Staple", false},  {u"&portrait staple", u"Hidden", true},
                        {u"Staple && &punch", u"Hidden", true}, {u"Staple &&Portrait", u"Hidden", false},
                        {u"St&aple", u"Hidden", false}};
  for (const Case& c : cases) {
    SetDlgItemTextW(dialog_, kStaple, c.staple);
    SetDlgItemTextW(dialog_, kHidden, c.hidden);
    std::vector<std::pair<int, int>> found;
    for (const auto& fault : kvt::ui::FindLayoutFaults(dialog_)) {
      if (fault.kind == kvt::ui::LayoutFaultKind::kLetterTwice) found.emplace_back(fault.control, fault.other);
    }
    const auto expected = c.twice ? std::vector<std::pair<int, int>>{{kStaple, kPortrait}} : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(found, expected) << kvt::win::ToUtf8(c.staple);
  }
  SetDlgItemTextW(dialog_, kStaple, u"&Landscape staple");
  EXPECT_EQ(Faults(), std::vector<std::string>{
                          "control 204 (\"&Landscape staple\") and control 206 (\"&Landscape\") mark the same access letter L"});
}

// A shown group of radio buttons shows a setting: with none chosen it shows none, dimmed or not (a
// dimmed group shows its setting greyed). A hidden group shows nothing, and a template played alone
// has no settings to show.
TEST_F(LayoutCheckTest, AShownRadioGroupHasOneChosen) {
  Open(&QuietDialog);
  CheckDlgButton(dialog_, kPortrait, BST_UNCHECKED);
  const std::vector<std::string> noneChosen{"none of control 205 (\"&Portrait\"), control 206 (\"&Landscape\") is chosen"};
  EXPECT_EQ(Faults(), noneChosen);
  EXPECT_EQ(kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog_, kvt::ui::Shows::kTemplateOnly)), std::vector<std::string>{});
  EnableWindow(GetDlgItem(dialog_, kPortrait), FALSE);
  EnableWindow(GetDlgItem(dialog_, kLandscape), FALSE);
  EXPECT_EQ(Faults(), noneChosen);
  ShowWindow(GetDlgItem(dialog_, kPortrait), SW_HIDE);
  ShowWindow(GetDlgItem(dialog_, kLandscape), SW_HIDE);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  ShowWindow(GetDlgItem(dialog_, kPortrait), SW_SHOW);
  ShowWindow(GetDlgItem(dialog_, kLandscape), SW_SHOW);
  EnableWindow(GetDlgItem(dialog_, kLandscape), TRUE);
  EnableWindow(GetDlgItem(dialog_, kPortrait), TRUE);
  CheckDlgButton(dialog_, kLandscape, BST_CHECKED);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  // A control that starts a group of its own between them splits the buttons into two groups.
  CheckRadioButton(dialog_, kPortrait, kLandscape, kPortrait);
  HWND landscape = GetDlgItem(dialog_, kLandscape);
  SetWindowLongW(landscape, GWL_STYLE, GetWindowLongW(landscape, GWL_STYLE) | WS_GROUP);
  EXPECT_EQ(Faults(), std::vector<std::string>{"none of control 206 (\"&Landscape\") is chosen"});
}

// A drop-down list shows a setting: its value, greyed while it is dimmed. One that shows none of its
// lines shows nothing, and a dimmed empty one nothing either; an enabled empty one may list what the
// user has yet to add. A hidden one shows nothing to judge.
TEST_F(LayoutCheckTest, AShownDropDownListShowsAValue) {
  Open(&DrawingLines);
  HWND list = GetDlgItem(dialog_, kList);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  EnableWindow(list, FALSE);
  EXPECT_EQ(Faults(), std::vector<std::string>{"control 202: it is disabled and empty"});
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"));
  EXPECT_EQ(Faults(), std::vector<std::string>{"control 202: it shows none of its lines"});
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  ShowWindow(list, SW_HIDE);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// An icon control shows its choice's picture: one that draws none is a hole in the page.
TEST_F(LayoutCheckTest, AnIconControlDrawsItsIcon) {
  Open(&QuietDialog);
  HWND icon = GetDlgItem(dialog_, kIcon);
  const auto shown = SendMessageW(icon, STM_GETICON, 0, 0);
  ASSERT_NE(shown, 0);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  SendMessageW(icon, STM_SETICON, 0, 0);
  EXPECT_EQ(Faults(), std::vector<std::string>{"control 218: its icon draws nothing"});
  ShowWindow(icon, SW_HIDE);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kvt::test
