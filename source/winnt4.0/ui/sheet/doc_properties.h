// The document-properties workers behind DrvDocumentProperties, DrvAdvancedDocumentProperties and
// the sheet functions: the header they all share and the merge that runs without a sheet.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/user/compstui.h"
#include "platform/win/types.h"

// Builds the header and shows the document sheet (DM_PROMPT) or merges without one.
LONG PsDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                          DWORD mode);
// The header a document-kind sheet is run with.
DOCUMENTPROPERTYHEADER ui_MakeDocumentHeader(HANDLE printer, LPWSTR name, DEVMODEW* output, DEVMODEW* input,
                                             DWORD mode);
// With DM_PROMPT in the header's mode, the sheet through the common property-sheet library (the
// sheet's result, -1 when the library fails); without it SimpleDocumentProperties.
LONG ui_DocumentPropertiesThrough(HWND owner, PFNPROPSHEETUI sheet, DOCUMENTPROPERTYHEADER* header);
// The printer data must name the spooler-side module: the first call of the process repairs it.
void ui_CheckRegistryOnce(HANDLE printer);
// The merge of the input devmode into the printer's: 1540 (the size) without mode or output, 1 when
// the output was written, -1 on failure.
LONG SimpleDocumentProperties(DOCUMENTPROPERTYHEADER* header);
