/*
 * Turns the caller's header and the sheet kind into mode, permission, title and reply flags,
 * without any shared state. The size checks come first in use, since the other fields can be read
 * only from a header whose layout is known.
 */
#include "sheet/sheet_header.h"

#include "core/ui_services/ui_data.h"
#include "framework/lparam_table.h"
#include "framework/tab_list.h"

#include <algorithm>

bool ui_IsDocumentHeader(const DOCUMENTPROPERTYHEADER* header) {
  return header != nullptr && (header->cbSize == kDocumentPropertyHeaderSize32 || header->cbSize == sizeof(*header));
}

bool ui_IsDeviceHeader(const DEVICEPROPERTYHEADER* header) {
  return header != nullptr && (header->cbSize == kDevicePropertyHeaderSize32 || header->cbSize == sizeof(*header));
}

SHORT ui_SheetMode(int kind, DWORD fMode) {
  if (kind == UI_SHEET_DEVICE) return UI_SHEETMODE_DEVICE | UI_SHEETMODE_STORED_DEFAULTS;
  if (kind == UI_SHEET_FAXSEND) return UI_SHEETMODE_FAXSEND;
  return UI_SHEETMODE_DOCUMENT |
         ((fMode & DM_USER_DEFAULT) != 0 ? UI_SHEETMODE_STORED_DEFAULTS : UI_SHEETMODE_APPLICATION);
}

BOOL ui_SheetPermission(int kind, DWORD headerFlagsOrMode) {
  // The second argument means different things by kind, so the bit to test must be chosen to
  // match.
  const DWORD denied = kind == UI_SHEET_DEVICE ? DPS_NOPERMISSION : DM_NOPERMISSION;
  return (headerFlagsOrMode & denied) == 0 ? TRUE : FALSE;
}

void ui_BuildSheetTitle(LPCWSTR prefix, LPCWSTR printerName, WCHAR (&title)[kSheetTitleChars + 1]) {
  // length runs on across both parts: a prefix of 100 characters leaves 27 for the printer name. A
  // null part adds nothing.
  size_t length = 0;
  for (LPCWSTR part : {prefix, printerName}) {
    for (LPCWSTR c = part; c != nullptr && *c != u'\0' && length < kSheetTitleChars; ++c) title[length++] = *c;
  }
  title[length] = u'\0';
}

void ui_FillInfoHeader(int kind, HINSTANCE resources, LPWSTR title, PROPSHEETUI_INFO_HEADER* header) {
  if (kind == UI_SHEET_FAXSEND) {
    // This flag makes the library read the icon field as a handle; without it the field is a
    // resource id.
    header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_USEHICON;
    header->hIcon = nullptr;
  } else {
    header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
    header->IconID = IDI_CPSUI_PRINTER;
  }
  header->hInst = resources;
  header->pTitle = title;
}
