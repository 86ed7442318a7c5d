// The output page's procedure: it opens as the paper page does (the sheet's tray tooltip with its
// tools) and refreshes the tray tips at each activation.
#pragma once

#include "framework/dispatch.h"

INT_PTR CALLBACK uiDlgOutput(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR uiOutSetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp);
