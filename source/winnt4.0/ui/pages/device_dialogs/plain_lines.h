// The lines of the owner-drawn lists and combo boxes of dialogs that fill them themselves: each
// line's own text in columns at the list's tab stops, drawn as the framework draws its lists.
#pragma once

#include "platform/win/types.h"

#include <span>

// Draws the line of a WM_DRAWITEM (lParam) of a list box (combo false) or combo box of dialog,
// the text's tab-separated pieces starting at the tab stops (dialog units); 1 when drawn.
BOOL uiDrawPlainLine(HWND dialog, LPARAM lParam, bool combo, std::span<const int> tabStops = {});
