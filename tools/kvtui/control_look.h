// The standard look of the stand-in controls, drawn from their state: push buttons, check boxes and
// radio buttons, group boxes, static texts and icons, edits (passwords masked), combo boxes, lists,
// trees, trackbars, up-down arrows and scroll bars. Disabled controls draw their text grey.
#pragma once

#include "platform/win/types.h"

namespace kvt::ui {

// The selected line of a list, combo box or tree; -1 when none is selected.
int SelectedLine(HWND control);

// The colour labels are drawn in when probed: pure red, which no standard look uses.
constexpr COLORREF kProbeInk = 0x000000FF;

// Draws the control on dc (its client coordinates); false when the control draws itself
// (owner-drawn or a class this does not know). Probing draws only the labels of buttons and statics,
// unclipped and in kProbeInk, so that ink outside the control shows a label that does not fit.
bool DrawControlLook(HWND control, HDC dc, HFONT font, bool probeLabels = false);

}  // namespace kvt::ui
