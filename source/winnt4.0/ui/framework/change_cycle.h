// The one path of every setting change: enforced items refused, the constraint engine asked about
// the new value (and through it the user), the value and its consequences stored in the window's
// current settings; and the restoring of a dialog's defaults.
#pragma once

#include "framework/page_tables.h"

// Results of uiSetRightData.
inline constexpr int UI_SET_STORED = 1;
inline constexpr int UI_SET_NOT_STORED = 2;  // enforced, a change already running, or declined
inline constexpr int UI_SET_UNCHANGED = 3;
inline constexpr int UI_SET_ERROR = -1;

// Stores newValue (in the width of the record's type; type 6 the string) for the item of current.
// *changed is null, or after a stored change the 0-ended list of the items the engine changed (the
// caller hands it to uiSetUpDateMsgInfo). Every error leaves the settings as they were.
int uiSetRightData(MsgInfo* info, const UiControlTbl* row, UiDmData* current, WORD type, const void* newValue,
                   DDMID** changed);
// The same with the selection method the value is checked by (0: the item's own); the typed value of
// an editable combo box is checked as free input without changing the sheet's select list.
int uiSetRightDataByMethod(MsgInfo* info, const UiControlTbl* row, UiDmData* current, WORD type, const void* newValue,
                           DDMID** changed, WORD method);

// The display entries of the dialog's rows that restore-defaults covers.
BOOL uiGetMaxNumOfDefaultDdmId(MsgInfo* info, LONG* count);
// Writes the default of one item with its consequences, asking nothing; 1 when done (also when the
// item has no default).
BOOL uiSetDefaultDdmIdValue(MsgInfo* info, void* devmode, void* printerData, DDMID id);
// Restores the defaults of the dialog's items; non-zero with the items done in row order (0-ended
// GlobalAlloc list the caller owns) and their number, else 0 and no list.
BOOL uiSetDefaultCurrentDialog(MsgInfo* info, void* devmode, void* printerData, LONG* count, DDMID** changed);
