// The paper page's procedure: the framework's root dispatch with the page's own opening (the
// sheet's tray tooltip made and its tools added) and activation (the tray tips refreshed first).
#pragma once

#include "framework/dispatch.h"

INT_PTR CALLBACK uiDlgPaper(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The standard root opening, then the sheet's tray tooltip with a tool per installed tray.
INT_PTR uiPapInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
// The tray tips' rectangles and texts, then the standard activation.
INT_PTR uiPapSetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);

// The slots a page procedure replaces.
inline constexpr int UI_SLOT_INITDIALOG = 1;
inline constexpr int UI_SLOT_SETACTIVE = 2;
