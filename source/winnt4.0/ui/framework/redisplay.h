// Redisplay of a page: every value re-read from the window's settings, the entry each control shows
// chosen by the constraint actions, the constraints re-evaluated and every control and label told.
// The same steps run after a stored change and at page activation; the open-time conflict check
// runs once per sheet.
#pragma once

#include "framework/page_tables.h"

// Constraint passes.
inline constexpr SHORT UI_CNST_PASS_ACTIVATE = 1;
inline constexpr SHORT UI_CNST_PASS_CHANGE = 2;

// After a stored change: Apply enabled, values, shown entries, constraints of the changed items,
// UIMSG_REDISPLAY to every row, the labels of the changed items. 0 when a step fails.
BOOL uiUpdateDisplay(MsgInfo* info, const DDMID* changed);
// Re-reads every entry's value from the context's settings (pseudo items stay); 0 at the first failure.
BOOL uiGetAllDmIdData(MsgInfo* info, const UiControlTbl* rows, WORD count);
BOOL uiGetDmIdData(MsgInfo* info, const UiControlTbl* row);
BOOL uiTabDmDataRenewalData(MsgInfo* info, UiDmData* data);
// Chooses the entry each control shows: the first whose item is allowed (action 0 or 15); a single
// entry is always shown. 1, or 0 when an action or value cannot be read.
BOOL uiTabDspTblPosChange(MsgInfo* info, const UiControlTbl* rows, WORD count);
// Evaluates the constraints of every entry whose mask shares a bit with pass; 0 at the first failure.
BOOL uiGetAllConstraintsUpdate(MsgInfo* info, const UiControlTbl* rows, WORD count, SHORT pass, const DDMID* changed);
BOOL uiConstraintsUpdate(HWND dialog, void* devmode, void* printerData, const UiControlTbl* row, DDMID id, WORD type,
                         const CdmSelectItemInfo* select, LONG entry, SHORT pass, const DDMID* changed);
// The open-time conflict check, once per sheet: repairs what conflicts and posts the warnings to
// the window (UIMSG_DISPLAYCONSTMSG).
void local_CheckAllConst(HWND dialog, UiLParamTbl* table);
