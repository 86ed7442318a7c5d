// Running the common property-sheet library for one call.
#pragma once

#include "platform/user/compstui.h"
#include "platform/win/types.h"

// Loads "compstui.dll" from the system folder (never through the search order, whose first stop is
// the application's folder), runs CommonPropertySheetUIW and frees the library. The library's
// result, or -1 when the library or its entry is missing (result is then not written).
LONG CallCompstui(HWND owner, PFNPROPSHEETUI sheet, LPARAM lParam, DWORD* result);
// The path the library is loaded from; empty when the system folder is unknown.
bool ui_CompstuiPath(LPWSTR path, DWORD chars);
