// Child dialog 30, the fax cover sheet: the base sheet or a saved form, its language, addressee
// wording, title and comment, a live preview and a sample print. Opened from the send page.
#pragma once

#include "framework/button_control.h"
#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoFaxCoverSheet;
extern const UiDialogBox uiDlgBoxFaxCoverSheet;
extern const UiButtonMakeDisp ButtonFaxCoverSheetRecord;

INT_PTR CALLBACK uiDlgFaxCoverSheet(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
