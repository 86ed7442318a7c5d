// The pages of a sheet: the default tab list of its kind, the swaps that fit a page to the device,
// the extra page in front of Paper, the window list (each page followed by its child windows) that
// the sheet's control-info copies are made from, and the page descriptions with their titles.
#pragma once

#include "core/ui_services/ui_data.h"
#include "framework/ui_description.h"
#include "platform/user/propsheet.h"

// Sheet kinds.
inline constexpr int UI_SHEET_DEVICE = 1;
inline constexpr int UI_SHEET_DOCUMENT = 2;
inline constexpr int UI_SHEET_FAXSEND = 4;
// The dialog number that stands for the place after the last page.
inline constexpr LONG UI_ADDTAB_AT_END = 50;

// The window to show instead of window on this device (the monochrome graphics page, the device
// settings page with accounting), else window itself.
const UiWndInfo* local_uiSwapTab(const UiWndInfo* window, const UiData* data);
// The extra-page flag when additional is the fax send page and the sheet a document sheet, else 0.
BOOL local_IsAdditionalWindow(int kind, const UiData* data, const UiWndInfo* additional, BOOL extraPage);
// The additional window and its children when they go in front of dialogNo; a new GlobalAlloc list
// and its length, else null.
const UiWndInfo** local_GetAddTabInfo(LONG dialogNo, const UiData* data, int* count, int kind, BOOL extraPage);
// Each root window followed by its children; a new GlobalAlloc list, or null.
const UiWndInfo** uiSetWndInfoTbl(const UiWndInfo* const* roots, int number, int* count);

// A zeroed list long enough for the sheet's windows, with their number; null without memory.
const UiWndInfo** uiTabDef_AllocWndInfoTbl(int kind, const UiData* data, int* count, BOOL extraPage);
// Fills the list; 1. Counting and filling walk the windows the same way.
BOOL uiTabDef_MakeWndInfoTbl(int kind, const UiData* data, const UiWndInfo** list, BOOL extraPage);

// The tab sheets of the windows that have one, in list order; a new GlobalAlloc list, or null.
const UiTabSheet** uiMakeTabSheetInfo(const UiWndInfo* const* list, int count, int* number);
// One page description per root window (template, procedure, help, the title: a string, or the
// item's DDD title kept in UiData, or the template's caption); a new GlobalAlloc array the caller
// frees, or null.
PROPSHEETPAGEW* ui_PropSheetInit(const UiWndInfo* const* list, UiData* data, int count, int* pages);

// The root tab titles: a zeroed null-ended array of bytes bytes kept in UiData; freed with each title.
LPWSTR* uiData_InitRootTabTitle(UiData* data, size_t bytes);
void uiData_FreeRootTabTitle(UiData* data);
// The printer driver's help file into UiData (empty when there is none or its path does not fit);
// 1 when a path was kept.
BOOL uiData_SetHelpFileName(const void* ignored, UiData* data);
