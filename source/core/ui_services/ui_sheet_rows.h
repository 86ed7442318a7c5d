// The rows of the page shown, as the range check finds the edit control of an item. The
// printer-interface framework answers these from the sheet's control-info copies and display
// states; a module without property pages has no rows.
#pragma once

#include "core/ui_services/ui_control_rows.h"
#include "platform/win/types.h"

// 1 with the rows and row count of the dialog number in the window's sheet; 0 when the dialog has
// none or count is null.
BOOL uiGetControlTblPtrAndNum(HWND window, LONG dialogNo, const UiControlTbl** rows, WORD* count);
// The item the row's control shows now; 0 when none.
DDMID uiTab_GetNowFuncID(HWND window, const UiControlTbl* row);
