// The sheet's settings as the exports store them: the table that a sheet function keeps in
// PROPSHEETUI_INFO.UserData is the UI framework's first UiLParamTbl of the sheet, which its root
// pages keep in their windows.
#pragma once

#include "framework/lparam_table.h"
#include "framework/tab_list.h"

struct UiFaxAdrInfo;  // the fax send sheet's recipients (fax variant)
