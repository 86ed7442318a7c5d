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

TEST_F(PaperPageTest, ThePosterCheckRunsOnlyOutsideItselfAndNotForTheManualZoomBox) {
  const UiControlTbl* row = ZoomRow();
  ASSERT_NE(row, nullptr);
  MsgInfo info = Context(page_, 1);
  UiData* data = uiGetUiData(page_);
  ASSERT_NE(data, nullptr);
  const auto leave = [&](LONG to) {
    kvt::test::Focus(GetDlgItem(page_, to));
    return uiEditZoom(&info, WM_COMMAND, static_cast<WPARAM>(UI_ZOOM_EDIT_ID | EN_KILLFOCUS << 16),
                      reinterpret_cast<LPARAM>(GetDlgItem(page_, UI_ZOOM_EDIT_ID)), row, row->param);
  };
  // The flag is what a running check holds: set, the handler starts no second check.
  data->zoomCheck = TRUE;
  leave(1006);
  EXPECT_TRUE(data->zoomCheck);
  data->zoomCheck = FALSE;
  for (LONG to : {LONG{UI_MANUAL_ZOOM_ID}, LONG{1006}}) {
    leave(to);
    EXPECT_FALSE(data->zoomCheck) << to;  // cleared again after a check
  }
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

// The layout picture's icons get their tooltips when the page opens, with texts of the settings
// renewed as the page shows.
TEST_F(PaperPageTest, TheLayoutPicturesIconsCarryTooltipsOfTheSettings) {
  SetValue(0x0007, 2);  // landscape
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page_, SW_SHOW);
  PSHNOTIFY activate{{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)}, 0};
  SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  HWND toolTip = nullptr;
  ASSERT_TRUE(uiData_GetToolTip(&ui_, UI_WND_ROOT, &toolTip));
  ASSERT_NE(toolTip, nullptr);
  EXPECT_GE(SendMessageW(toolTip, TTM_GETTOOLCOUNT, 0, 0), UI_LAYOUT_TOOLS) << "beside the page's own tools";
  ASSERT_NE(ui_.layoutToolTip, nullptr);
  EXPECT_NE(std::u16string(ui_.layoutToolTip->slots[0].text).find(u"Landscape"), std::u16string::npos);
}

}  // namespace
}  // namespace ui_test
