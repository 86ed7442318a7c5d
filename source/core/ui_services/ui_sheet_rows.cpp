#include "core/ui_services/ui_sheet_rows.h"

// Modules without property pages link these: no window has rows. The printer-interface modules
// define the real ones, which take their place at link time.

[[gnu::weak]] BOOL uiGetControlTblPtrAndNum(HWND, LONG, const UiControlTbl**, WORD*) { return FALSE; }

[[gnu::weak]] DDMID uiTab_GetNowFuncID(HWND, const UiControlTbl*) { return 0; }
