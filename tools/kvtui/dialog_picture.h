// A picture of an open dialog or property sheet: the window paints itself and everything in it (frame
// and caption, the controls' standard looks, owner-drawn lines and WM_PAINT pictures) on an
// off-screen surface, written as PNG.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/types.h"

#include <optional>

#include <string>
#include <vector>

namespace kvt::ui {

// Paints the window and everything in it; its picture, with the window's top-left corner at (0, 0).
std::optional<kvt::test::Picture> PaintDialogPicture(HWND window);
// Paints the window and everything in it and writes the PNG; false with *error when it cannot.
bool WriteDialogPicture(HWND window, const std::string& path, std::string* error,
                        kvt::test::PngEffort effort = kvt::test::PngEffort::kSmallFile);

}  // namespace kvt::ui
