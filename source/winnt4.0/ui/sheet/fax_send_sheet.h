// The fax send sheet of the fax variant: its entry for the document events (which the module hands
// to them when it loads) and its sheet function.
#pragma once

#include "platform/user/compstui.h"
#include "platform/win/types.h"

// With DM_PROMPT the sheet's result (1 OK), -1 when the common property-sheet library fails;
// without it the merge of SimpleDocumentProperties. title: the document's title (at most 127
// characters are kept).
LONG FaxSendDlg(HWND owner, HANDLE printer, LPCWSTR title, DEVMODEW* output, DEVMODEW* input, DWORD mode);
LONG CALLBACK FaxSendPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
