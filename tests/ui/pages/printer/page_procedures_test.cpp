// The printer variant's paper and output pages open through their own procedures: the first makes
// the sheet's tray tooltip record, each adds a tool per installed tray of the model.
#include "core/util/resource_service.h"
#include "framework/tooltips.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

#include <bit>

namespace ui_test {
namespace {

class PageProceduresTest : public PageTest {
 protected:
  HWND Open(const UiWndInfo& window) {
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof(PROPSHEETPAGEW);
    description.lParam = reinterpret_cast<LPARAM>(table_);
    HWND page = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(window.tabSheet->templateId), frame_,
                                   window.tabSheet->procedure, reinterpret_cast<LPARAM>(&description));
    if (page != nullptr) pages_.push_back(page);
    return page;
  }
};

TEST_F(PageProceduresTest, PaperAndOutputPagesAddTheTrayTools) {
  frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  MakeSheet({&uiWndInfoPaper, &uiWndInfoOutput});
  LRESULT tools = 0;
  for (const UiWndInfo* window : {&uiWndInfoOutput, &uiWndInfoPaper}) {
    ASSERT_NE(Open(*window), nullptr) << window->dialogNo;
    const UiTrayToolTip* record = ui_.trayToolTip;
    ASSERT_NE(record, nullptr) << window->dialogNo;
    ASSERT_NE(record->trays, 0u);
    const LRESULT count = SendMessageW(record->tooltip, TTM_GETTOOLCOUNT, 0, 0);
    EXPECT_GE(count - tools, std::popcount(record->trays)) << window->dialogNo;
    tools = count;
  }
}

}  // namespace
}  // namespace ui_test
