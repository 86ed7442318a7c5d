// Keep data: objects a control parks with its window (typed edit text, bitmaps and icons of picture
// lists), one list per kind in the window's table, keyed by a control or resource ID and the window.
#pragma once

#include "framework/lparam_table.h"

struct UiCtlKeepData {
  LONG key;
  void* object;  // owned by the control that kept it
};

// The window's list of kind 0, 1 or 2, else null.
UiComChainList* uiTabSearchCtlKeepDataHandlePtr(int kind, HWND dialog);
// -1 for a null object, a missing list or no memory; 2 when (key, key2) is kept already (the first
// object stays); 0 when added.
int uiTabAddCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2, void* object);
// The kept object, or null.
void* uiTabGetCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2);
UiCtlKeepData* uiTabSearchCtlKeepData(const UiComChainList* list, const void* ignored, LONG key, LONG key2);
// Removes the entry and frees its record, not the object; 0 when absent.
BOOL uiTabDelCtlKeepDataX(int kind, HWND dialog, LONG key, LONG key2);
// The second key callers pass: the dialog window.
LONG uiTabKeepKey(HWND dialog);
