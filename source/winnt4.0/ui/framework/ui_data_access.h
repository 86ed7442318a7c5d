// Fields of the sheet's UiData that the pages keep through accessors.
#pragma once

#include "core/ui_services/ui_data.h"

// The zoom tooltip text; 0 for a null record or out-argument.
BOOL uiData_GetZoomToolTipString(UiData* data, LPWSTR* text);
// Keeps text as the zoom tooltip when its ANSI form is shorter than 128 bytes (1); otherwise the
// earlier text stays (0).
BOOL uiData_SetZoomToolTipString(UiData* data, LPCWSTR text);

// Status of a font lookup.
inline constexpr int UI_FONT_FOUND = 0;
inline constexpr int UI_FONT_BAD_ARGUMENTS = 2;
inline constexpr int UI_FONT_NO_LIST = 10;
inline constexpr int UI_FONT_NOT_FOUND = 11;
// The font of the lookup list whose face name is faceName, with the status in *status (when given).
LOGFONTW* uiGetLogFontList(UiData* data, LPCWSTR faceName, int* status);
