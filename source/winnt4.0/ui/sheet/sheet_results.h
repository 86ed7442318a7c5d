// What OK of the document and device sheets stores.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/win/types.h"
#include "framework/lparam_table.h"

// The document sheet's settings to the caller's output devmode, its non-device data to a document-
// property file (or, with DM_USER_DEFAULT, to the printer data) and the user's document settings.
// 1, or -1 when anything fails (a devmode naming a file that holds nothing is never answered).
LONG ui_StoreDocumentResult(UiLParamTbl* table, DOCUMENTPROPERTYHEADER* header);
// The device sheet's printer data and user settings, unless the stored printer data come from a
// newer driver; without permission only the spooler-side module value is written. 1, or 0 for a
// null table.
BOOL ntif_updateDeviceProperty(UiLParamTbl* table);
