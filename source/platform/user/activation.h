// Activation of top-level windows: the window the user works in receives WM_ACTIVATE, and the one
// that was active before hears that it lost the activation.
#pragma once

#include "platform/win/types.h"

#define WM_ACTIVATE 0x0006
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// Makes the top-level window the active one: the window that was active gets WM_ACTIVATE with
// WA_INACTIVE (lParam the new window), the new one WM_ACTIVATE with WA_ACTIVE (lParam the old
// window), and the keyboard focus moves into the new window unless it is there already. Returns
// the window that was active, or null (ERROR_INVALID_PARAMETER for a window that is not a
// top-level window).
HWND WINAPI SetActiveWindow(HWND window);
