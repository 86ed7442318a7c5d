// What the "show" step prints about an open dialog or sheet: the focused control, the page a sheet
// shows, and every control with its text as shown, its state (hidden, disabled, read-only, checked)
// and its lines (a tab control's tabs, with the one selected); the lines of owner-drawn lists and
// combo boxes as their owner draws them, with the icons and marks drawn on them; a static control's
// icon; a sheet's tab titles. The tooltip tools of a window for the "tips" step.
#pragma once

#include "platform/gdi/draw_record.h"
#include "platform/win/types.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kvt::ui {

// One output line of a text: line breaks become blanks, a carriage return shows as \r.
std::string OneLine(const std::u16string& text);

// Prints the state of the window and its controls (a sheet's shown page with it, and its tab titles).
void PrintWindowState(HWND window, FILE* out = stdout);
// Writes the same state into a text file; false with *error when it cannot.
bool WriteWindowState(HWND window, const std::string& path, std::string* error);

// A window's class name ("ListBox").
std::string ClassOf(HWND window);
// A module's icon by its number ("icon 2355"), another by its size ("icon 16x16").
std::string IconName(HICON icon, LONG width, LONG height);
// The height of a line of a list box or combo box, as it was measured.
int LineHeight(HWND control, bool combo, int line);
// What the owner of a list box's or combo box's line draws for it, in a rectangle of the line's
// height at (0, 0).
std::vector<kvt::test::DrawnPart> DrawnLineParts(HWND control, bool combo, int line);

// Prints every tooltip tool of the window and the windows under it, with its rectangle and tip.
void PrintTooltipTools(HWND window);

}  // namespace kvt::ui
