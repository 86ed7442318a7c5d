// Every control a row, label, help pair or dim-out list of the graphics and detail windows names
// exists in the window's template, and every string the pages load is in the resource module.
#include "page_fixture.h"
#include "pages/detail/detail_page.h"
#include "pages/detail/font_dialog.h"
#include "pages/graphics/colour_tabs.h"
#include "pages/graphics/graphics_page.h"
#include "pages/graphics/profile_tab.h"
#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

// Creates each dialog template with a bare dialog procedure and looks up the ids from the static
// page tables in it with GetDlgItem. None of the pages' own message handling runs, so a failure
// points at a table or a template and not at page logic. The checks inside the loops are EXPECTs,
// so one run reports all mismatches; only a template that yields no dialog ends the row test
// early.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

class PageConsistencyTest : public PageTest {
 protected:
  // The first call creates the frame and later calls reuse it, so a template with the child style
  // has a parent. The caller destroys the returned dialog, which is null when creation fails.
  HWND Make(int templateId) {
    if (frame_ == nullptr) {
      frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    return CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(templateId), frame_, PlainProc, 0);
  }
};

TEST_F(PageConsistencyTest, RowsNameControlsOfTheirTemplates) {
  const struct {
    int templateId;
    const UiControlInfo* info;
  } windows[] = {{505, &uiCtlInfoGraphicsColor}, {537, &uiCtlInfoGrpMono}, {506, &uiCtlInfoLccColor},
                 {512, &uiCtlInfoBalance},       {507, &uiCtlInfoICCProfile}, {504, &uiCtlInfoDetail},
                 {869, &uiCtlInfoFont}};
  for (const auto& w : windows) {
    HWND dialog = Make(w.templateId);
    ASSERT_NE(dialog, nullptr) << w.templateId;
    const auto has = [&](LONG id) { return GetDlgItem(dialog, id) != nullptr; };
    // Rows are counted, whereas the help list ends at control id 0 and the dim-out list at
    // UI_ID_NONE. Only the dim-out list may be null; a table without help pairs still needs the
    // terminating entry.
    for (WORD r = 0; r < w.info->rowCount; ++r) {
      const UiControlTbl& row = w.info->rows[r];
      EXPECT_TRUE(has(row.controlId)) << w.templateId << " row " << row.controlId;
      if (row.labelId != UI_ID_NONE) {
        EXPECT_TRUE(has(row.labelId)) << w.templateId << " label " << row.labelId;
      }
    }
    for (const UiHelpPair* pair = w.info->help; pair->controlId != 0; ++pair) {
      EXPECT_TRUE(has(static_cast<LONG>(pair->controlId))) << w.templateId << " help " << pair->controlId;
    }
    for (const LONG* id = w.info->dimOut; id != nullptr && *id != UI_ID_NONE; ++id) {
      EXPECT_TRUE(has(*id)) << w.templateId << " dim-out " << *id;
    }
    DestroyWindow(dialog);
  }
  HWND balance = Make(512);
  for (const auto& range : iRangeToBitmapID) {
    for (LONG swatch : range) EXPECT_NE(GetDlgItem(balance, swatch), nullptr) << "swatch " << swatch;
  }
  DestroyWindow(balance);
}

TEST_F(PageConsistencyTest, EveryStringThePagesLoadIsInTheModule) {
  const UINT strings[] = {76,  79,  80,  265, 380, 381, 386, 388, 392,  463,  467,  468, 469,
                          470, 700, 738, 739, 740, 742, 9220, 9221, 9233, 9235, 9256, 9257, 9258};
  for (UINT id : strings) {
    // LoadStringW cuts a longer text to seven characters and a terminator, so the small buffer is
    // enough: only a count of 0 fails.
    WCHAR text[8] = {};
    EXPECT_GT(LoadStringW(resource_get_hInstance(), id, text, 8), 0) << id;
  }
}

}  // namespace
}  // namespace ui_test
