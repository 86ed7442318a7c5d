// UiLParamTbl: the per-window record that every page and child dialog keeps in its DWLP_USER slot
// (the root pages of one sheet share one): the sheet's UiData, the working, cancel and renewal
// copies of the settings, the owner window and the window's data lists.
#pragma once

#include <cstddef>

#include "core/ui_services/ui_data.h"
#include "framework/chain_list.h"
#include "framework/setting_data.h"

// Keep-data kinds: the list a kept record goes to.
inline constexpr int UI_KEEP_EDITTEXT = 0;
inline constexpr int UI_KEEP_BITMAP = 1;
inline constexpr int UI_KEEP_ICON = 2;
inline constexpr int UI_KEEP_KINDS = 3;

// The display-state list and the constraint-info list of a window.
struct UiDataTablePair {
  UiComChainList* displayStates;
  UiComChainList* constraintInfo;
};

struct UiLParamTbl {
  UiData* uiData;
  UiSettingData current;  // every control reads and writes here
  UiSettingData cancel;   // the state when the table was made
  UiSettingData renewal;  // the state at the last Apply; absent (no devmode) until then
  HWND owner;             // root pages: the sheet frame; a child dialog: the page that opened it
  UiComChainList* keep[UI_KEEP_KINDS];
  UiDataTablePair* tables;
};
// uiGetUiData reads the sheet's UiData as the first field of the table a window keeps.
static_assert(offsetof(UiLParamTbl, uiData) == 0);

// A table whose current and cancel copies are copies of source and whose renewal copy is a copy of
// renewal when that exists; null for null UI data, a source that does not exist or no memory.
UiLParamTbl* uiLParamMakeLParamTbl(HWND owner, UiData* uiData, const UiSettingData* source,
                                   const UiSettingData* renewal);
// Frees the copies, the lists and the table and clears *table; 0 for a null pointer. A list still
// holding nodes is freed with its nodes: their records belong to the window's data tables, which
// are freed before.
BOOL uiLParamDeleteLParamTbl(UiLParamTbl** table);
// Frees the three copies.
void uiLParamDeleteSettingData(UiLParamTbl* table);
// current := renewal when one exists and useCancel is 0, else current := cancel; 0 when the table or
// its current copy is missing or the copy fails.
BOOL uiLParamCancelSettingData(UiLParamTbl* table, BOOL useCancel);
// renewal := current, made when absent; 0 on failure.
BOOL uiLParamRenewalSettingData(UiLParamTbl* table);
