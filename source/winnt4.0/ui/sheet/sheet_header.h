// What a sheet is opened as: its mode and permission from the caller's header, the title and the
// header flags it answers the common property-sheet library with.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/user/compstui.h"
#include "platform/win/types.h"

inline constexpr UINT kSheetTitleString = 5098;  // the title's text before the printer name
inline constexpr size_t kSheetTitleChars = 127;

// The header records come from callers built for 32-bit or 64-bit Windows: both sizes are accepted.
bool ui_IsDocumentHeader(const DOCUMENTPROPERTYHEADER* header);
bool ui_IsDeviceHeader(const DEVICEPROPERTYHEADER* header);

// 18 for the device sheet; 17 for the document sheet opened with DM_USER_DEFAULT, else 33; 4 for
// the fax send sheet.
SHORT ui_SheetMode(int kind, DWORD fMode);
// Device sheet: DPS_NOPERMISSION clear in flags; document and fax send sheets: DM_NOPERMISSION clear
// in fMode.
BOOL ui_SheetPermission(int kind, DWORD headerFlagsOrMode);
// prefix + printer name (absent: empty), cut to 127 characters and NUL-ended.
void ui_BuildSheetTitle(LPCWSTR prefix, LPCWSTR printerName, WCHAR (&title)[kSheetTitleChars + 1]);
// Flags 10 without an icon for the fax send sheet, 6 with the library's printer icon otherwise;
// the title points at the sheet's own storage.
void ui_FillInfoHeader(int kind, HINSTANCE resources, LPWSTR title, PROPSHEETUI_INFO_HEADER* header);
