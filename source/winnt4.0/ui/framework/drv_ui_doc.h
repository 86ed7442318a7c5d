// DrvUiDoc: a sheet's own copies of the static control-info records, one per dialog number (the
// first window of that number in the sheet's window list), and the select-info list that all
// windows of the sheet share.
#pragma once

#include "framework/chain_list.h"
#include "framework/ui_description.h"

struct DrvUiDoc {
  UiControlInfo* controls[UI_DLGNO_COUNT];  // null where the sheet has no window of the number
  UiComChainList* selectInfo;
};

// A copy of a static control-info record with its rebuild flag clear, or null.
UiControlInfo* uiCreateControlInfo(const UiControlInfo* info);
// The doc of a sheet whose windows are windows[0..count); null on failure (nothing left).
DrvUiDoc* uiData_CreateDrvUiDoc(const UiWndInfo* const* windows, int count);
// Frees the copies, every select list still held with its select-item information, the list and
// the doc; 0 for null.
BOOL uiData_DestroyDrvUiDoc(DrvUiDoc* doc);
// The copy for a dialog number 0..49, else null.
UiControlInfo* uiDrvUiDoc_GetControlInfo(const DrvUiDoc* doc, LONG dialogNo);
// The rows and row count of a dialog number; 1 when found.
BOOL uiDrvUiDoc_GetControlTblPtrAndNum(const DrvUiDoc* doc, LONG dialogNo, const UiControlTbl** rows, WORD* count);
// The row count of a dialog number, -1 when there is none.
int uiDrvUiDoc_GetControlInfoNum(const DrvUiDoc* doc, LONG dialogNo);
