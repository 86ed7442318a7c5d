// The printer variant's option page: each time it shows, its tray list selects the first tray and
// the selected-tray item follows it, whatever was selected before; what the device reports is taken
// without the fax module's fax-sending check and line-kit warning. Also the printer module's file
// dialogs: without a folder to start in they start nowhere, not in the initial name's folder.
#include "core/devmode/ddm_access.h"
#include "core/handle/select_item_info.h"
#include "framework/button_control.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "pages/device/option_handlers.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui_test {
namespace {

constexpr LONG kTrayList = 1739;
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

TEST_F(OptionTrayListTest, DeviceReportIsTakenWithoutTheFaxChecks) {
  MakeSheet({&uiWndInfoOptionPrt});
  HWND page = OpenPage(kOptionNo, UI_WND_ROOT, kOptionTemplate, true);
  ASSERT_NE(page, nullptr);
  const char16_t address[] = u"192.0.2.7";
  AdcItem network{0x2011, 6, sizeof address, reinterpret_cast<ULONG_PTR>(address)};
  // The first entry would fail the fax module's fax-sending check; the line kit would warn there.
  const std::vector<std::vector<AdcItem>> lists = {
      {{0x1001, 1, 4, 0}, {0x1002, 8, 1, 1}, {0x100F, 1, 4, 1}},
      {},
  };
  for (const std::vector<AdcItem>& listed : lists) {
    std::vector<AdcItem> options = listed;
    AdcItem tray{0x1801, 3, 2, 9};
    AdcInfo device{&network, static_cast<DWORD>(options.size()), options.data(), 1, &tray, 0, nullptr};
    SetValue(0x1002, 0);
    SetValue(0x1801, 1);
    kvt::test::ResetMessageBoxes();
    MsgInfo info = Context(page, kOptionNo, WM_COMMAND);
    EXPECT_TRUE(local_ApplyAdcInfo(&info, uiSameIdTbl(page, kOptionNo, kGetInfoButton), device)) << options.size();
    uiFreeMsgInfo(&info);
    EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty()) << options.size();
    EXPECT_EQ(Value(0x1801), 9) << options.size();
    if (!options.empty()) {
      EXPECT_EQ(Value(0x1002), 1);
      EXPECT_EQ(Value(0x100F), 1);
    }
  }
}

TEST_F(OptionTrayListTest, FileDialogWithoutAFolderStartsNowhere) {
  MakeSheet({&uiWndInfoOptionPrt});
  HWND page = OpenPage(kOptionNo, UI_WND_ROOT, kOptionTemplate, true);
  ASSERT_NE(page, nullptr);
  constexpr DDMID kNameItem = 0x2011;  // any text item holding a path
  const std::u16string path = u"C:\\forms\\cover.frm";
  const WCHAR* text = path.c_str();
  ASSERT_EQ(ddm_SetValue(kNameItem, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                         static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)), &text),
            DdmOk);
  const UiOpenFileTbl table = {UI_ID_NONE, UI_ID_NONE, 0, 0, 0, 0, UI_ID_NONE, UI_ID_NONE, kNameItem, UI_ID_NONE, 0,
                               UI_ID_NONE, static_cast<DWORD>(-1), UI_ID_NONE, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0};
  kvt::test::QueueFileDialogAnswer({false, u"", 0});
  MsgInfo info = Context(page, kOptionNo, WM_COMMAND);
  EXPECT_EQ(uiButtonOpenFileDialog(&info, uiSameIdTbl(page, kOptionNo, kGetInfoButton), &table, UI_BTN_OPENFILE,
                                   nullptr),
            2);
  uiFreeMsgInfo(&info);
  ASSERT_FALSE(kvt::test::ShownFileDialogs().empty());
  EXPECT_EQ(kvt::test::ShownFileDialogs().back().initialFile, path);
  EXPECT_EQ(kvt::test::ShownFileDialogs().back().initialDir, u"");
}

}  // namespace
}  // namespace ui_test
