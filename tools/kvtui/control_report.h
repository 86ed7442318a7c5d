// What the "show" step prints about an open dialog or sheet: the focused control, the page a sheet
// shows, and every control with its text as shown, its state (hidden, disabled, read-only, checked)
// and its lines; the lines of owner-drawn lists and combo boxes as their owner draws them, with the
// icons and marks drawn on them.
#pragma once

#include "platform/win/types.h"

#include <string>

namespace kvt::ui {

// One output line of a text: line breaks become blanks, a carriage return shows as \r.
std::string OneLine(const std::u16string& text);

// Prints the state of the window and its controls (a sheet's shown page with it).
void PrintWindowState(HWND window);

}  // namespace kvt::ui
