// The printer variant's option page: each time it shows, its tray list selects the first tray and
// the selected-tray item follows it, whatever was selected before.
#include "core/handle/select_item_info.h"
#include "framework/page_tables.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr LONG kOptionNo = 6, kTrayList = 1739;
constexpr int kOptionTemplate = 503;
constexpr DDMID kSelectedTray = 0x2010;

class OptionTrayListTest : public PageTest {};

TEST_F(OptionTrayListTest, ShowingThePageSelectsTheFirstTray) {
  MakeSheet({&uiWndInfoOptionPrt});
  HWND page = OpenPage(kOptionNo, UI_WND_ROOT, kOptionTemplate, true);
  ASSERT_NE(page, nullptr);
  const UiControlTbl* row = nullptr;
  for (WORD i = 0; i < uiWndInfoOptionPrt.controls->rowCount; ++i) {
    if (uiWndInfoOptionPrt.controls->rows[i].controlId == kTrayList) row = &uiWndInfoOptionPrt.controls->rows[i];
  }
  ASSERT_NE(row, nullptr);
  const CdmSelectItemInfo* trays = uiGetNowSelInfo(page, row);
  ASSERT_NE(trays, nullptr);
  ASSERT_GE(cdmGetSelectItemNum(trays), 2);
  const auto first = static_cast<LONG>(cdmGetSelectItemDevData(trays, 0));
  SetValue(kSelectedTray, static_cast<LONG>(cdmGetSelectItemDevData(trays, 1)));
  NMHDR header{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
  SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(Value(kSelectedTray), first);
  EXPECT_EQ(SendDlgItemMessageW(page, kTrayList, LB_GETCURSEL, 0, 0), 0);
}

}  // namespace
}  // namespace ui_test
