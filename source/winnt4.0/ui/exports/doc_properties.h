// The document-properties workers behind DrvDocumentProperties, DrvAdvancedDocumentProperties and
// the sheet functions: the header they all share and the merge that runs without a sheet.
#pragma once

#include "platform/spool/printer_interface.h"
#include "platform/win/types.h"

// Builds the header and shows the document sheet (DM_PROMPT) or merges without one.
LONG PsDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                          DWORD mode);
// The merge of the input devmode into the printer's: 1540 (the size) without mode or output, 1 when
// the output was written, -1 on failure.
LONG SimpleDocumentProperties(DOCUMENTPROPERTYHEADER* header);
// Bytes of the merged devmode that go to the output: 1540 or 220, or 0 when the output block is too
// small for either. blockSize is the output's global block size (0: unknown).
DWORD ui_DevmodeOutputSize(bool blockSizeRule, SIZE_T blockSize, bool inputIsPublicOnly);
