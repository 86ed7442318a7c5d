/*
 * Opens the fax send sheet by building its title and header on the stack and running them through
 * the path the document sheet uses.
 */
#include "sheet/fax_send_sheet.h"

#if KVT_FAX_UI
#include "fax/fax_send_result.h"
#include "sheet/doc_properties.h"
#include "sheet/sheet_header.h"
#include "sheet/sheet_proc.h"

LONG CALLBACK FaxSendPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
  return ui_DocumentKindSheet(UI_SHEET_FAXSEND, info, lParam, &ui_StoreFaxSendResult);
}

LONG FaxSendDlg(HWND owner, HANDLE printer, LPCWSTR title, DEVMODEW* output, DEVMODEW* input, DWORD mode) {
  WCHAR name[kSheetTitleChars + 1] = {};
  ui_BuildSheetTitle(title, nullptr, name);
  // name must outlive the call below, because the header is given the buffer itself.
  DOCUMENTPROPERTYHEADER header = ui_MakeDocumentHeader(printer, name, output, input, mode);
  return ui_DocumentPropertiesThrough(owner, &FaxSendPropertySheets, &header);
}
#endif
