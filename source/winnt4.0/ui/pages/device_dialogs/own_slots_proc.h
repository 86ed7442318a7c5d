// The procedure of a modal child dialog (window kind 4) that brings its own WM_INITDIALOG and
// WM_COMMAND steps and keeps the framework's for every other message.
#pragma once

#include "framework/dispatch.h"

INT_PTR uiCallChildDlgWithOwnSlots(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                   UiMsgFunc initDialog, UiMsgFunc command);
