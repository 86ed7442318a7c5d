// Fields of the sheet's UiData that the pages keep through accessors.
#pragma once

#include "core/ui_services/ui_data.h"

// The zoom tooltip text; 0 for a null record or out-argument.
BOOL uiData_GetZoomToolTipString(UiData* data, LPWSTR* text);
// Keeps text as the zoom tooltip when its ANSI form is shorter than 128 bytes (1); otherwise the
// earlier text stays (0).
BOOL uiData_SetZoomToolTipString(UiData* data, LPCWSTR text);
