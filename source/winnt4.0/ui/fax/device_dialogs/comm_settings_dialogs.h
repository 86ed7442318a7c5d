// The fax line dialogs: the communication settings of the recipient being typed (dialog 31, and
// dialog 49 for the simple fax controller) and the line ports of the device (dialog 45). All three
// are table-driven child dialogs over devmode and printer-data items.
#pragma once

#include "framework/ui_description.h"

// Dialog procedures (window kind 4).
INT_PTR CALLBACK uiDlgCommunicateSet(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgCommunicateSetSimple(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK uiDlgPortFax(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

extern const UiControlInfo uiCtlInfoCommunicateSet, uiCtlInfoCommunicateSetSimple, uiCtlInfoPortFax;
