// How controls tell their parent: WM_COMMAND with a notification code, or WM_NOTIFY with a header.
#pragma once

#include "platform/user/window.h"

namespace kvt::user {

inline void NotifyCommand(HWND control, WORD code) {
  const WORD id = static_cast<WORD>(GetWindowLongPtrW(control, GWLP_ID));
  SendMessageW(GetParent(control), WM_COMMAND, MAKELONG(id, code), reinterpret_cast<LPARAM>(control));
}

// Fills the header's sender fields and sends it; the parent's answer.
inline LRESULT NotifyHeader(HWND control, NMHDR& header, UINT code) {
  header.hwndFrom = control;
  header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(control, GWLP_ID));
  header.code = code;
  return SendMessageW(GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

inline DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

}  // namespace kvt::user
