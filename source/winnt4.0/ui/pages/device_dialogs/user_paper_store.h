// Where the user-defined paper dialog's work list comes from and goes to: the model's
// user-definable papers and their range, the printer's spooler forms and the printer-data items
// 0x1701-0x173C.
#pragma once

#include "framework/lparam_table.h"
#include "pages/device_dialogs/user_paper_dialog.h"

// Builds the work list in data from the model, the forms and the table's printer data; 1, or 0
// after freeing what was made.
BOOL uiInitDefineInfo(UiData* data, UiLParamTbl* table);
// Frees the work list and clears the slot; safe to call again.
void uiFreeDefineInfo(UiData* data);
// Stores the sizes (administrators: spooler forms and items) and the names into the printer,
// opened with full access, and into the table's printer data. 0 when something that could be
// edited was not stored.
BOOL uiSaveDefineInfo(UiData* data, UiLParamTbl* table);
