// The sheet's data when a sheet opens: the printer's settings merged with the caller's devmode, the
// user-defined paper sizes from the forms, the non-device data, the sheet's UiData and its first
// UiLParamTbl.
#pragma once

#include "platform/spool/printer_interface.h"
#include "framework/lparam_table.h"

// The table with a new UiData; null on failure (nothing left). The device description it opens is
// closed again: the sheet opens its own at init.
UiLParamTbl* FillUiLParam(HANDLE printer, const DEVMODEW* input, DWORD fMode);
