// The poster and booklet dialog as it opens for each layout kind: the booklet controls it shows,
// the group's title and the help text of the sheets each booklet part holds; and on a model that
// describes no booklet staple and no booklet margin.
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "printer/poster_booklet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

// The tests write the settings they need, open a new dialog over the fixture's sheet, compare its
// controls' state and text with the expected values, and destroy it. The first test repeats this
// for several layout kinds on the fixture's usual model. The second changes the model through a
// derived fixture and checks one dialog.
constexpr LONG kDialogNo = 16;
constexpr int kTemplate = 529;
constexpr DDMID kComposeType = 0x0141, kSheetsPerPart = 0x1426;
const UiWndInfo kPosterBooklet = {kDialogNo, &uiCtlInfoPosterBooklet, nullptr};

class PosterBookletTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&uiWndInfoOutput, &kPosterBooklet});
  }
};

TEST_F(PosterBookletTest, TheLayoutKindChoosesTheBookletControls) {
  struct Case {
    LONG compose;
    // The flags pair by index with the control numbers in the array below, so both lists must keep
    // the same order and length.
    std::vector<bool> shown;  // 1519, 1498, 1504, 1531, 1508, 1503
    std::u16string title;
  };
  const Case cases[] = {
      {0, {false, false, false, false, false, false}, u""},
      {1, {true, false, false, false, false, false}, u"Poster"},
      {2, {true, true, true, true, true, true}, u"Booklet"},
      {7, {false, false, false, false, false, false}, u""},
  };
  const LONG controls[] = {1519, 1498, 1504, 1531, 1508, 1503};
  // The expected text counts four pages to a sheet, so 5 sheets give 20 pages. It is the same for
  // each kind, even where the booklet controls are hidden.
  SetValue(kSheetsPerPart, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compose);
    SetValue(kComposeType, c.compose);
    HWND dialog = OpenPage(kDialogNo, UI_WND_CHILDDLG, kTemplate, true);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    for (size_t i = 0; i < std::size(controls); ++i) {
      HWND control = GetDlgItem(dialog, controls[i]);
      ASSERT_NE(control, nullptr) << controls[i];
      EXPECT_EQ(kvt::test::Visible(control), c.shown[i]) << controls[i];
      EXPECT_EQ(IsWindowEnabled(control) != FALSE, c.shown[i]) << controls[i];
    }
    // An empty title means the title is not compared, not that it must be empty.
    if (!c.title.empty()) {
      EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 1519)), c.title);
    }
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 1777)), u"Each part holds 5 sheets (20 pages).");
    DestroyWindow(dialog);
  }
}

class NoBookletModelTest : public PosterBookletTest {
 protected:
  NoBookletModelTest() {
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp, so the
    // replacement is in place by then.
    installModel_ = [this] { return InstallModelWithoutItems(u"NOBK", {0x0530, 0x0144}); };
  }
};

TEST_F(NoBookletModelTest, TheMarginItsArrowsItsUnitAndThePartTextAreDimmed) {
  SetValue(kSheetsPerPart, 5);
  HWND dialog = OpenPage(kDialogNo, UI_WND_CHILDDLG, kTemplate, true);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  for (LONG id : {1509, 1510, 1533, 1752, 1753, 1777}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
  // The setting still holds 5 here, so the empty text comes from the model and not from a zero
  // count.
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 1777)), u"") << "no count of sheets the model cannot make";
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace ui_test
