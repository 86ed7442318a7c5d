// The reason handler shared by the document, device and fax send sheet functions.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/user/compstui.h"
#include "platform/user/propsheet.h"
#include "platform/win/types.h"
#include "framework/lparam_table.h"
#include "framework/tab_list.h"  // the sheet kinds

// 1, 0 at reason 3 (the sheet function stores the result), or -1. printerName is the caller's
// header's printer name (may be null).
LONG CommonPropSheetProc(int kind, PROPSHEETUI_INFO* info, LPARAM lParam, LPCWSTR printerName);
// What OK of a document-kind sheet stores: 1, or -1 on failure.
using SheetStore = LONG (*)(UiLParamTbl* table, DOCUMENTPROPERTYHEADER* header);
// The sheet function of the document and fax send sheets: without info the merge of lParam's
// header; the reasons; at OK with DM_UPDATE or DM_COPY the store. 1, 0 or -1.
LONG ui_DocumentKindSheet(int kind, PROPSHEETUI_INFO* info, LPARAM lParam, SheetStore store);
// Frees a sheet's table with its UiData and setting copies.
void destroyUiLParam(UiLParamTbl* table);
// The page callback of every page: nothing to do.
UINT CALLBACK DocPropSheetPageProc(HWND window, UINT message, PROPSHEETPAGEW* page);
