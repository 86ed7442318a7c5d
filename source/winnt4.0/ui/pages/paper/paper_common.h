// What the handlers of the paper page and its tabs share.
#pragma once

#include "framework/control_common.h"
#include "framework/dispatch.h"

namespace kvt::paper {

// The item's value from the context's settings; false when it cannot be read.
bool ReadItem(const MsgInfo* info, DDMID id, LONG* value);
// Writes a number into the item in the type given; false when refused.
bool WriteItem(const MsgInfo* info, DDMID id, WORD type, LONG value);
// Shows and enables, or hides and disables, a control of the dialog.
void ShowControl(HWND dialog, LONG controlId, bool shown);
// The dialog procedure of a framework window with one slot replaced (slot -1: none).
INT_PTR PageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, SHORT kind, int slot,
                 UiMsgFunc own);

}  // namespace kvt::paper
