// Private messages through which the test driver plays mouse gestures that have no message of their
// own in this headless layer. No application message uses these numbers on these classes.
#pragma once

#include "platform/user/window.h"

namespace kvt::user {

// Combo box: a line picked with the mouse in the dropped list (wParam: the line).
constexpr UINT kComboPickLine = WM_USER + 0x3F0;
// Trackbar: the thumb dragged to a position and released (wParam: the position).
constexpr UINT kTrackbarDragTo = WM_USER + 0x3F1;
// Up-down control: an arrow clicked (wParam: 1 up, 0 down).
constexpr UINT kUpDownArrow = WM_USER + 0x3F2;
// Tab control: a tab clicked (wParam: the tab); the parent hears TCN_SELCHANGING, and unless its
// answer keeps the tab shown, TCN_SELCHANGE after the tab is selected.
constexpr UINT kTabPick = WM_USER + 0x3F3;

}  // namespace kvt::user
