// The standard look of the stand-in controls, drawn from their state: push buttons, check boxes and
// radio buttons, group boxes, static texts and icons, edits (passwords masked), combo boxes, lists,
// trees, trackbars, up-down arrows and scroll bars. Disabled controls draw their text grey.
#pragma once

#include "platform/win/types.h"

namespace kvt::ui {

// The selected line of a list, combo box or tree; -1 when none is selected.
int SelectedLine(HWND control);

// Draws the control on dc (its client coordinates); false when the control draws itself
// (owner-drawn or a class this does not know).
bool DrawControlLook(HWND control, HDC dc, HFONT font);

}  // namespace kvt::ui
