// What the window layer keeps between calls, and how a new sandbox root clears it. Internal.
#pragma once

#include "platform/user/window_store.h"

namespace kvt::user {

Window& AddWindow();
// Moves a destroyed window out of the table; its record stays valid until the next reset.
void RetireWindow(HWND handle);
bool AddClass(const WindowClass& windowClass);
bool RemoveClass(const std::u16string& name, HINSTANCE instance);
void Post(const MSG& msg);
bool TakePosted(MSG& msg);
// Puts a taken message back at the front of the queue.
void PutBackPosted(const MSG& msg);
// Drops every window and module class without messages (a new sandbox root).
void ForgetAllWindows();
void ResetCommonDialogs();
void ResetShellAndHelp();
// Destroys the shared icons LoadIconW made (their modules may be gone).
void ForgetLoadedIcons();
// Everything the window layer holds: windows, focus, scripts and records of the test surface.
void ResetUserState();

}  // namespace kvt::user
