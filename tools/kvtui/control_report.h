// What the "show" step prints about an open dialog or sheet: the focused control, the page a sheet
// shows, and every control with its text as shown, its state (hidden, disabled, read-only, checked)
// and its lines; the lines of owner-drawn lists and combo boxes as their owner draws them, with the
// icons and marks drawn on them.
#pragma once

#include "platform/win/types.h"

#include <cstdio>
#include <string>

namespace kvt::ui {

// One output line of a text: line breaks become blanks.
std::string OneLine(const std::u16string& text);

// Prints the state of the window and its controls (a sheet's shown page with it).
void PrintWindowState(HWND window, FILE* out = stdout);
// Writes the same state into a text file; false with *error when it cannot.
bool WriteWindowState(HWND window, const std::string& path, std::string* error);

}  // namespace kvt::ui
