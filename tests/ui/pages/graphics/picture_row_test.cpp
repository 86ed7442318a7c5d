// The picture rows of the graphics pages through uiBitmap: subclassed when the dialog opens,
// repainted when the settings change and when another window changed the palette, and the colour
// adjustment sample held only while its page is active.
#include "framework/picture_row.h"

#include "framework/dispatch.h"
#include "page_fixture.h"
#include "pages/graphics/colour_tabs.h"
#include "framework/picture_control.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr LONG kPictureAdjustmentTab = 11;
constexpr int kPictureAdjustmentTemplate = 506;
constexpr LONG kSample = 1282;
const UiWndInfo kPictureAdjustmentWindow = {kPictureAdjustmentTab, &uiCtlInfoLccColor, nullptr};
const UiControlTbl kSampleRow = {kSample, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE,
                                 nullptr};

// Holds one open adjustment page and a message context for it; the tests hand messages straight to
// uiBitmap with that context instead of sending them to the page.
class PictureRowTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kPictureAdjustmentWindow});
    page_ = OpenPage(kPictureAdjustmentTab, UI_WND_CHILDTAB, kPictureAdjustmentTemplate, false);
    ASSERT_NE(page_, nullptr);
    info_ = Context(page_, kPictureAdjustmentTab);
    sample_ = GetDlgItem(page_, kSample);
    ASSERT_NE(sample_, nullptr);
  }
  void TearDown() override {
    // The context was made for the page, so it is freed before the base class tears down.
    uiFreeMsgInfo(&info_);
    PageTest::TearDown();
  }
  int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return uiBitmap(&info_, message, wParam, lParam, &kSampleRow, nullptr);
  }
  // The header lives on the stack, which is enough because uiBitmap is called directly and returns
  // before it goes.
  int Notify(int code) {
    NMHDR header{page_, 0, static_cast<UINT>(code)};
    return Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  }
  // A null rectangle and FALSE only ask whether an update region exists. The region stays, so a
  // test must validate the sample before its next check.
  bool Pending() { return GetUpdateRect(sample_, nullptr, FALSE) != FALSE; }
  HWND page_ = nullptr;
  HWND sample_ = nullptr;
  // Zeroed from the start because TearDown also runs when an assertion ends SetUp before Context
  // has filled it.
  MsgInfo info_{};
};

TEST_F(PictureRowTest, TheSampleIsSubclassedAndRepaintedWhenTheSettingsChange) {
  EXPECT_EQ(Send(WM_INITDIALOG), 0);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(sample_, GWLP_WNDPROC)), &kvt::preview::bmp_ControlPaintProc);
  // Clears paints left from opening, so that a pending one can only come from the message sent
  // next.
  ValidateRect(sample_, nullptr);
  Send(UIMSG_REDISPLAY);
  EXPECT_TRUE(Pending());
  ValidateRect(sample_, nullptr);
  // wParam names the window that changed the palette; answering one's own change could repaint
  // without end.
  Send(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(sample_));
  EXPECT_FALSE(Pending()) << "its own palette change repaints nothing";
  Send(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(page_));
  EXPECT_TRUE(Pending());
  ValidateRect(sample_, nullptr);
  Send(WM_QUERYNEWPALETTE);
  EXPECT_TRUE(Pending());
}

TEST_F(PictureRowTest, TheAdjustmentSampleLivesWhileItsPageIsActive) {
  Notify(PSN_SETACTIVE);
  EXPECT_NE(ui_.lccWork, nullptr);
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(ui_.lccWork, nullptr);
  // Activated again so that PSN_RESET has a sample to release; after PSN_KILLACTIVE the pointer is
  // already null.
  Notify(PSN_SETACTIVE);
  EXPECT_NE(ui_.lccWork, nullptr);
  Notify(PSN_RESET);
  EXPECT_EQ(ui_.lccWork, nullptr);
}

}  // namespace
}  // namespace ui_test
