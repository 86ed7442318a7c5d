// A sheet whose page has one button that opens the dialog under test through the framework's
// child-dialog opening, as the device and send pages open theirs.
#pragma once

#include "framework/button_control.h"
#include "page_fixture.h"
#include "dialog_picture.h"
#include "layout_check.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace ui_test {

class DeviceDialogTest : public PageTest {
 protected:
  static constexpr LONG kPageNo = 13;
  static constexpr LONG kOpenButton = 3311;

  // The sheet with the page and the dialog, and the page opened.
  void OpenSheet(const UiWndInfo* dialog, const UiDialogBox* box) {
    open_ = {box, 0, 0, 0};
    param_ = {UI_BTN_DIALOG, &open_, 0};
    row_ = {kOpenButton, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &param_, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin};
    info_ = {&row_, 1, 0, 9999, kNoHelp, nullptr, 0};
    window_ = {kPageNo, &info_, nullptr};
    MakeSheet({&window_, dialog});
    page_ = OpenPage(kPageNo, UI_WND_ROOT, kDetailTemplate, true);
    ASSERT_NE(page_, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  }
  void TearDown() override {
    EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
    PageTest::TearDown();
  }
  // Plays the script on the dialog the page's button opens.
  void Run(std::function<void(HWND)> script) {
    kvt::test::QueueDialogScript(std::move(script));
    kvt::test::Click(GetDlgItem(page_, kOpenButton));
  }
  // No label of the dialog runs out of its control; with KVT_UI_SNAP_DIR set, the dialog is also
  // written there as <name>.png for people to look at.
  static void Snap(HWND dialog, const std::string& name) {
    EXPECT_EQ(kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog)), std::vector<std::string>{}) << name;
    if (const char* folder = std::getenv("KVT_UI_SNAP_DIR")) {
      std::string error;
      EXPECT_TRUE(kvt::ui::WriteDialogPicture(dialog, std::string(folder) + "/" + name + ".png", &error)) << error;
    }
  }
  static void TypeInto(HWND dialog, LONG id, std::u16string_view text) {
    SetDlgItemTextW(dialog, id, u"");
    kvt::test::Type(GetDlgItem(dialog, id), text);
  }

  HWND page_ = nullptr;

 private:
  static constexpr UiHelpPair kNoHelp[] = {{0, 0}};
  UiButtonMakeDisp open_{};
  UiButtonParam param_{};
  UiControlTbl row_{};
  UiControlInfo info_{};
  UiWndInfo window_{};
};

}  // namespace ui_test
