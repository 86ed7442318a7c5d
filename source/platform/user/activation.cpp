/*
 * Switches activation by messages, first to the window losing it, then to the one gaining it, and
 * settles the focus last.
 */
#include "platform/user/activation.h"

#include "platform/user/window.h"
#include "platform/win/system.h"

HWND WINAPI SetActiveWindow(HWND window) {
  if (!IsWindow(window) || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HWND previous = GetActiveWindow();
  if (previous == window) return previous;
  if (previous != nullptr) SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  // Read after both messages, since their handlers may have moved the focus.
  const HWND focus = GetFocus();
  if (focus != window && !IsChild(window, focus)) SetFocus(window);
  return previous;
}
