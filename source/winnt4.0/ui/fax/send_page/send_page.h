// The fax send page (dialog 0, template 4000): the recipients of a fax job, its send time and
// quality, cover sheet and communication settings.
#pragma once

#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoBase;
// The page's procedure: the framework's, and the default entry record freed when the page ends.
INT_PTR CALLBACK uiDlgBasis(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
