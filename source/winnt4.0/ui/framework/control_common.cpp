#include "framework/control_common.h"

#include "core/constraint/const_data.h"
#include "platform/user/window.h"

namespace {

// Action 15: shown but not selectable, like 1.
constexpr SHORT kActionShownDisabled = 15;

}  // namespace

BOOL uiUpdateDisplayByConstAction(HWND control, SHORT action) {
  if (control == nullptr) return FALSE;
  const bool hidden = action == kActionHidden;
  const bool disabled = hidden || action == kActionDisabled || action == kActionShownDisabled;
  EnableWindow(control, !disabled);
  ShowWindow(control, hidden ? SW_HIDE : SW_SHOW);
  return TRUE;
}
