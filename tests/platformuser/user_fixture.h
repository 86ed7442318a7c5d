// The fixture of the window-layer tests: a fresh sandbox, the test resource module, and a dialog
// procedure that writes each message it hears into a log in a readable form ("WM_INITDIALOG",
// "WM_COMMAND 201 EN_KILLFOCUS", "WM_NOTIFY PSN_APPLY 1" ...). A test may add its own handling.
#pragma once

#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "support/sandbox_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvt::test {

// Control IDs of template 200 of usertest.vrm.
enum ControlsDialog : int {
  kControlsDialog = 200,
  kNameEdit = 201,
  kPaperCombo = 202,
  kEditableCombo = 203,
  kStapleCheck = 204,
  kPortraitRadio = 205,
  kLandscapeRadio = 206,
  kKeyList = 207,
  kOwnerDrawList = 208,
  kOwnerDrawCombo = 209,
  kCopiesEdit = 210,
  kCopiesSpin = 211,
  kDensityTrackbar = 212,
  kPasswordEdit = 213,
  kCommentEdit = 214,
  kReadOnlyEdit = 215,
  kDisabledButton = 216,
  kHiddenButton = 217,
  kIconStatic = 218,
  kTree = 219,
  kScrollBar = 220,
  kMultiList = 221,
  kBitmapStatic = 222,
};

// Answers a message for the dialog; nullopt leaves it to the recording default (FALSE).
using MessageHook = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

class UserTest : public SandboxTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  HINSTANCE module() const { return module_; }
  static std::vector<std::string>& Log();
  // The log entries that start with prefix, in order.
  static std::vector<std::string> LogOf(const std::string& prefix);
  static void SetHook(MessageHook hook);
  static INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // A modeless dialog 200 with the recording procedure, shown, with the log of its opening cleared.
  HWND OpenControls();

 private:
  HINSTANCE module_ = nullptr;
};

}  // namespace kvt::test
