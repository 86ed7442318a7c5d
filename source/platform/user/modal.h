// The modal loop shared by dialogs, property sheets and message boxes, and the scripts that play the
// user while one runs. Internal to the platform layer; tests queue scripts through test_driver.h.
#pragma once

#include "platform/win/types.h"

#include <exception>
#include <functional>

namespace kvt::user {

using ModalScript = std::function<void(HWND window)>;

void QueueModalScript(ModalScript script);
size_t PendingModalScripts();
void ClearModalScripts();

// Runs a modal window until ended() says so: posted messages first, then the next queued script
// (which may end it), posted messages again; a window still open then gets cancel() once (the user
// pressing Esc), and if even that does not end it, the loop gives up so that no test can hang.
// A script that throws (a driver error) cancels the window; the error is handed back for the caller
// to raise once the window is gone.
std::exception_ptr RunModal(HWND window, const std::function<bool()>& ended, const std::function<void()>& cancel);

// True while a modal window runs whose end has been asked for (EndDialog, its sheet's OK): until its
// loop returns it is still there, but Windows gives it no further input.
bool ModalEnded(HWND window);

}  // namespace kvt::user
