// The paper page's own handlers: the zoom's poster check runs once per leaving of the edit (not
// for the manual-zoom box, never inside itself), switching manual zoom on makes the zoom 100 with
// the focus in its edit, the print-position icons follow the layout type and position, and the layout
// picture's icons carry tooltips.
#include "framework/tooltips.h"
#include "framework/ui_accessors.h"
#include "framework/window_records.h"
#include "pages/paper/paper_handlers.h"
#include "pages/paper/paper_rows.h"
#include "pages/paper/zoom_edit.h"
#include "paper_model.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr int kPaperTemplate = 4701;
constexpr DDMID kZoom = 0x107, kManualZoom = 0x501;

class PaperPageTest : public PaperSheetTest {
 protected:
  void SetUp() override {
    PaperSheetTest::SetUp();
    page_ = OpenOwnPage(kPaperTemplate, uiWndInfoPaper.tabSheet->procedure);
    ASSERT_NE(page_, nullptr);
  }
  // The row of the zoom edit, and a message to it with the focus where the test put it.
  const UiControlTbl* ZoomRow() {
    for (WORD i = 0; i < uiWndInfoPaper.controls->rowCount; ++i) {
      if (uiWndInfoPaper.controls->rows[i].controlId == UI_ZOOM_EDIT_ID) return &uiWndInfoPaper.controls->rows[i];
    }
    return nullptr;
  }
  HWND page_ = nullptr;
};

TEST_F(PaperPageTest, ManualZoomPutsTheFocusInTheEditWithOneHundred) {
  SetValue(kZoom, 150);
  kvt::test::Click(GetDlgItem(page_, UI_MANUAL_ZOOM_ID));
  ASSERT_EQ(Value(kManualZoom), 1);
  EXPECT_EQ(Value(kZoom), 100);
  EXPECT_EQ(kvt::test::Focused(), GetDlgItem(page_, UI_ZOOM_EDIT_ID));
  EXPECT_EQ(kvt::test::Text(GetDlgItem(page_, UI_ZOOM_EDIT_ID)), u"100");
}

// A zoom at which the poster's paper is too small: each check that runs warns of it in a box.
TEST_F(PaperPageTest, ThePosterCheckRunsOnlyOutsideItselfAndNotForTheManualZoomBox) {
  const UiControlTbl* row = ZoomRow();
  ASSERT_NE(row, nullptr);
  SetValue(0x0141, 1);  // poster, 2 x 2 tiles of A4 from an A3 document at 250 %
  SetValue(0x0128, 0x0202);
  SetValue(kManualZoom, 1);
  SetValue(0x0008, 9);
  SetValue(0x0106, 267);
  SetValue(kZoom, 250);
  MsgInfo info = Context(page_, 1);
  UiData* data = uiGetUiData(page_);
  ASSERT_NE(data, nullptr);
  const auto leave = [&](LONG to) {
    kvt::test::Focus(GetDlgItem(page_, to));
    Messages();
    uiEditZoom(&info, WM_COMMAND, static_cast<WPARAM>(UI_ZOOM_EDIT_ID | EN_KILLFOCUS << 16),
               reinterpret_cast<LPARAM>(GetDlgItem(page_, UI_ZOOM_EDIT_ID)), row, row->param);
    return Messages();
  };
  // The flag is what a running check holds: set, the handler starts no second check.
  data->zoomCheck = TRUE;
  EXPECT_TRUE(leave(1006).empty()) << "a check inside a running one";
  EXPECT_TRUE(data->zoomCheck);
  data->zoomCheck = FALSE;
  EXPECT_TRUE(leave(UI_MANUAL_ZOOM_ID).empty()) << "the focus went to the manual-zoom box";
  EXPECT_FALSE(data->zoomCheck);
  const std::vector<std::u16string> warned = leave(1006);
  ASSERT_EQ(warned.size(), 1u) << "the focus went elsewhere: the check runs";
  EXPECT_NE(warned[0].find(u"too small for poster printing"), std::u16string::npos);
  EXPECT_FALSE(data->zoomCheck) << "cleared again after the check";
  uiFreeMsgInfo(&info);
}

TEST_F(PaperSheetTest, PrintPositionIconsByTypeAndPosition) {
  struct Case {
    LONG type, position, control;
    int result;
    UINT icon;
  };
  const Case cases[] = {
      {0, 0, 1645, 0, 893}, {3, 4, 1645, 0, 1005}, {2, 1, 1646, 0, 897}, {1, 3, 1646, 0, 889},
      {4, 0, 1645, 1, 0},   {0, 5, 1645, 1, 0},    {0, 200, 1646, 1, 0},
  };
  HWND page = OpenOwnPage(2770, uiDlgPrintPosition);
  ASSERT_NE(page, nullptr);
  MsgInfo info = Context(page, 29);
  for (const Case& c : cases) {
    SetValue(0x1B5, c.type);
    SetValue(0x17E, c.position);
    UINT icon = 0;
    EXPECT_EQ(uiPrp_GetPrpIconID(&info, 0x17E, c.control, &icon), c.result) << (&c - cases);
    EXPECT_EQ(icon, c.icon) << (&c - cases);
  }
  EXPECT_EQ(uiPrp_GetPrpIconID(nullptr, 0x17E, 1645, nullptr), 6);
  uiFreeMsgInfo(&info);
}

// The page's single pictures paint their bitmaps: the paper size, the arrow to the output paper size,
// the output paper size and the device's enlargement.
TEST_F(PaperPageTest, ThePicturesPaintTheirBitmaps) {
  const struct {
    LONG control;
    int bitmap;
  } pictures[] = {{1105, 5135}, {1761, 5136}, {1762, 5137}, {3841, 5064}};
  for (const auto& picture : pictures) {
    EXPECT_EQ(PixelsNotShowingBitmap(GetDlgItem(page_, picture.control), picture.bitmap), 0) << picture.control;
  }
}

// The layout picture's icons get their tooltips when the page opens, with texts of the settings
// renewed as the page shows: a pointer resting on each icon of the picture's two columns brings up
// its settings, and on an icon whose settings are all off, nothing.
TEST_F(PaperPageTest, TheLayoutPicturesIconsCarryTooltipsOfTheSettings) {
  SetValue(0x0007, 2);  // landscape
  SetValue(0x0012, 1);  // collated, which the fax variant does not tell
  SetValue(0x0521, 1);  // interleaved transparencies
  SetValue(0x0153, 1);  // a form overlay
  SetValue(0x01C0, 1);  // folded
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page_, SW_SHOW);
  PSHNOTIFY activate{{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)}, 0};
  SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  HWND toolTip = nullptr;
  ASSERT_TRUE(uiData_GetToolTip(&ui_, UI_WND_ROOT, &toolTip));
  ASSERT_NE(toolTip, nullptr);
  RECT picture{};
  GetWindowRect(GetDlgItem(page_, 1186), &picture);
  POINT corner{picture.left, picture.top};
  ScreenToClient(page_, &corner);
  const std::optional<std::u16string> expected[UI_LAYOUT_TOOLS] = {
      u"Orientation: Landscape", std::nullopt, u"Interleave transparencies: On", u"Print over a form: On", std::nullopt,
      u"Fold: Half fold"};
  for (int slot = 0; slot < UI_LAYOUT_TOOLS; ++slot) {
    SCOPED_TRACE(slot);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(TOOLINFOW);
    tool.hwnd = page_;
    tool.uId = UI_LAYOUT_TOOL_FIRST + slot;
    EXPECT_TRUE(SendMessageW(toolTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) << "the icon has its tool";
    const POINT centre{corner.x + 2 + 34 * (slot / 4) + 16, corner.y + 32 * (slot % 4) + 16};
    EXPECT_EQ(kvt::test::TooltipAt(page_, centre), expected[slot]);
  }
}

}  // namespace
}  // namespace ui_test
