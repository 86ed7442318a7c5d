// Child dialog 34, the phone-book search: it reads the send page's address-book file (item 0x707),
// lists its individuals and groups by tab, searches them by keyword and adds the chosen entries to
// the recipient list in a list box of its own. It is opened from the send page by a button whose
// parameter is ButtonAddressFile, or by uiOpenAddressFileDialog.
#pragma once

#include "framework/button_control.h"
#include "framework/ui_description.h"

extern const UiControlInfo uiCtlInfoAddressFile;
// Dialog number 34: a child window of the send page.
extern const UiWndInfo uiWndInfoAddressFile;
extern const UiDialogBox uiDlgBoxAddressFile;
extern const UiButtonMakeDisp ButtonAddressFileRecord;
extern const UiButtonParam ButtonAddressFile;

INT_PTR CALLBACK uiDlgAddressFile(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The duplicate question (template 4700): 0 add it, 1 add it and every further duplicate, 2 skip
// it, 3 skip it and stop. lParam is the question's text.
INT_PTR CALLBACK uiQvtMessageBox(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens dialog 34 over page (the send page) on a copy of its settings, which comes back when the
// dialog closes; 1 done, 0 failure.
int uiOpenAddressFileDialog(HWND page);
