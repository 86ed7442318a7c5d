// What OK of the fax send sheet stores.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/win/types.h"
#include "framework/lparam_table.h"

// The recipients go to a new fax address file (a driver temp file) whose path goes into devmode item
// 0x177, and the long devmode to the caller's output. 1, or -1 when the output is missing or too
// small, or the file cannot be made or written.
LONG ui_StoreFaxSendResult(UiLParamTbl* table, DOCUMENTPROPERTYHEADER* header);
