// The init reason of the common sheet procedure: the sheet's data, its pages handed to the common
// property-sheet library, and the control-info copies of its windows.
#pragma once

#include "platform/user/compstui.h"

// 1 with the sheet's table in info->UserData and Result 0; -1 (nothing left) on failure.
LONG ui_InitSheet(int kind, PROPSHEETUI_INFO* info);
