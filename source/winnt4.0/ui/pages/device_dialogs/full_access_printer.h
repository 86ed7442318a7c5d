// The sheet's printer opened again with full printer access, as the dialogs that store forms and
// printer-data values need it.
#pragma once

#include "platform/win/types.h"

// The printer named by the level-2 information of printer, opened with PRINTER_ALL_ACCESS; null
// when the user lacks that right or the printer cannot be read. The caller closes it.
HANDLE uiOpenPrinterFullAccess(HANDLE printer);
