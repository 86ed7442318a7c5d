// A picture of an open dialog or property sheet: the frame and caption, each control's standard look
// as the stand-in controls show it, then whatever the dialog's own code paints (owner-drawn lines,
// WM_PAINT pictures), on an off-screen surface written as PNG.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::ui {

// Draws the window and everything in it and writes the PNG; false with *error when it cannot.
bool WriteDialogPicture(HWND window, HFONT dialogFont, const std::string& path, std::string* error);

// The IDs of the buttons and statics whose label ink runs out of their rectangle.
std::vector<int> LabelsOutsideTheirControls(HWND window, HFONT dialogFont);

}  // namespace kvt::ui
