// A page of the test resource module driven through its dialog procedure as the framework's
// pages are: message to slot, call with a fresh context, routing to rows.
#include "framework/dispatch.h"
#include "framework/drv_ui_doc.h"

#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"
#include "ui/framework/leak_checked_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives one dialog through the framework's message path: TestPageProc asks for the slot function
// of a message, and the framework calls it and passes the message to the rows. Record, the handler
// of all three rows, logs what arrives, and the tests count the log. SetUp makes the setting data,
// the document and the window table in that order, since the table is made from the other two;
// Open then creates the dialog and hands it the table.
constexpr int kTemplate = 510;  // the version dialog: controls 1353 and 1217
constexpr LONG kDialogNo = 8;

struct Heard {
  LONG control;
  UINT message;
};
std::vector<Heard> g_heard;
// A dialog procedure has no argument for the window kind, so it travels in this global, which Open
// sets before the dialog exists.
SHORT g_kind = UI_WND_CHILDDLG;

int Record(MsgInfo* info, UINT message, WPARAM, LPARAM, const UiControlTbl* row, const void*) {
  g_heard.push_back({row->controlId, message});
  if (message == WM_COMMAND && row->controlId == 1217) {
    // Two zeroed entries: the changed item and the 0 that ends the list. Record does not free the
    // block; it goes to the framework with the message context.
    auto* changed = static_cast<DDMID*>(GlobalAlloc(GPTR, 2 * sizeof(DDMID)));
    changed[0] = 0x000E;
    uiSetUpDateMsgInfo(info, TRUE, changed, row);
  }
  return 0;
}

const UiControlTbl kRows[] = {
    {1353, 0, nullptr, UI_CTL_STATICTEXT, 0, Record, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1217, 0, nullptr, UI_CTL_BUTTON, 0, Record, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {UI_ID_NONE, 0, nullptr, UI_CTL_CUSTOM, 0, Record, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr UiHelpPair kHelp[] = {{0, 0}};
const UiControlInfo kInfo = {kRows, 3, 0, 9999, kHelp, nullptr, 0};
const UiWndInfo kWindow = {kDialogNo, &kInfo, nullptr};

INT_PTR CALLBACK TestPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  // A message without a slot returns FALSE, which leaves it to the dialog's default handling.
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, g_kind, &function, &slot)) return FALSE;
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kDialogNo, g_kind, function);
}

class TestSheet : public LeakCheckedTest {
 protected:
  void SetUp() override {
    LeakCheckedTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(uiSetDat_AllocSettingData(&source_));
    const UiWndInfo* windows[] = {&kWindow};
    uiData_.drvUiDoc = uiData_CreateDrvUiDoc(windows, 1);
    table_ = uiLParamMakeLParamTbl(nullptr, &uiData_, &source_, nullptr);
    ASSERT_NE(table_, nullptr);
    g_heard.clear();
  }
  void TearDown() override {
    // The dialog goes first because it works with the table, and the table goes before the
    // document and settings it was made from. dialog_ is null when the test has destroyed the
    // window itself.
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    uiLParamDeleteLParamTbl(&table_);
    uiData_DestroyDrvUiDoc(uiData_.drvUiDoc);
    uiSetDat_FreeSettingData(&source_);
    kvt::res::FreeDataModule(module_);
    LeakCheckedTest::TearDown();
  }
  void Open(SHORT kind) {
    g_kind = kind;
    // A page of a sheet gets its page description, a child dialog its table.
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(PROPSHEETPAGEW);
    page.lParam = reinterpret_cast<LPARAM>(table_);
    dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(kTemplate), nullptr, TestPageProc,
                                 kind == UI_WND_CHILDDLG ? reinterpret_cast<LPARAM>(table_)
                                                         : reinterpret_cast<LPARAM>(&page));
    ASSERT_NE(dialog_, nullptr);
    // Creating the dialog can already send messages to the rows; dropping them leaves the counts
    // to what a test sends.
    g_heard.clear();
  }
  HMODULE module_ = nullptr;
  UiData uiData_{};
  UiSettingData source_{};
  UiLParamTbl* table_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(TestSheet, RoutedMessagesReachTheirRowAndAStoredChangeRedrawsEveryRow) {
  Open(UI_WND_CHILDDLG);
  SendMessageW(dialog_, WM_COMMAND, static_cast<WPARAM>(BN_CLICKED << 16 | 1217), reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 1217)));
  // One WM_COMMAND for the button's own row, then one redisplay for each of the three rows,
  // because Record reported item 0x000E as changed.
  ASSERT_EQ(g_heard.size(), 4u);
  EXPECT_EQ(g_heard[0].control, 1217);
  EXPECT_EQ(g_heard[0].message, static_cast<UINT>(WM_COMMAND));
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(g_heard[i].message, UIMSG_REDISPLAY);
  EXPECT_EQ(g_heard[3].control, UI_ID_NONE);  // the page row sees the fan-out

  g_heard.clear();
  SendMessageW(dialog_, WM_COMMAND, static_cast<WPARAM>(BN_CLICKED << 16 | 4711), 0);  // in no row and no common button
  EXPECT_TRUE(g_heard.empty());
}

TEST_F(TestSheet, MessagesAndTheirResults) {
  struct Case {
    SHORT kind;
    UINT message;
    WPARAM wParam;
    UINT notifyCode;  // for WM_NOTIFY
    LRESULT result;
    size_t heard;
  } cases[] = {
      {UI_WND_ROOT, WM_COMMAND, IDCANCEL, 0, 0, 0},          // Esc is the sheet's
      {UI_WND_CHILDDLG, WM_COMMAND, IDCANCEL, 0, 0, 12},     // the common Cancel row: cancel, kill-active, reset to each row
      {UI_WND_CHILDDLG, WM_NOTIFY, 0, static_cast<UINT>(PSN_QUERYCANCEL), 0, 0},
      {UI_WND_CHILDDLG, WM_PALETTECHANGED, 0, 0, 0, 3},
      {UI_WND_CHILDDLG, WM_MOUSEMOVE, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps the effects of one message, such as a cancel, out of the
    // next count.
    Open(c.kind);
    NMHDR header{dialog_, 0, c.notifyCode};
    const LPARAM lParam = c.message == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0;
    EXPECT_EQ(SendMessageW(dialog_, c.message, c.wParam, lParam), c.result) << std::hex << c.message;
    EXPECT_EQ(g_heard.size(), c.heard) << std::hex << c.message;
    DestroyWindow(dialog_);
    // Cleared so that TearDown does not destroy the window again.
    dialog_ = nullptr;
  }
  Open(UI_WND_ROOT);
  LONG number = UI_DLGNO_NONE;
  SendMessageW(dialog_, UIMSG_GETDLGNO, 0, reinterpret_cast<LPARAM>(&number));
  EXPECT_EQ(number, kDialogNo);
}

}  // namespace
