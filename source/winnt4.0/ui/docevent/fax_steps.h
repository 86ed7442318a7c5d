// The fax parts of a document's start: the recipients the job is sent to, and the fax address file
// that carries them from the send sheet to kvtrender. The address file's path travels in the
// application's devmode (item 0x177), so only the driver's own temporary files are ever read.
#pragma once

#include "core/handle/cddd_handle.h"
#include "docevent/doc_event_data.h"
#include "platform/win/types.h"

// STARTDOC's fax step: a named address file that is not the driver's or is gone is forgotten; a
// job without one (and not a sample, item 0x17D) shows the fax send sheet, whose OK writes the
// recipients into a new address file named in the job's devmode. A job that asks for its stored
// form (items 0x178, 0x179) sends it first. 1, or -1 when the sheet is cancelled or fails or the
// form cannot be sent.
int _faxStartDocProc(HANDLE printer, DocEventData* data, CdddHandle* ddd);

#if KVT_FAX_UI
// The fax send sheet STARTDOC shows (owner, printer, the document's title, output and input devmode,
// DM_* mode; 1 for OK). The module hands its own over when it loads; until then a job that needs
// the sheet fails as a cancelled one does.
using FaxSendSheetProc = LONG (*)(HWND owner, HANDLE printer, LPCWSTR title, DEVMODEW* output, DEVMODEW* input,
                                  DWORD mode);
void docevent_SetFaxSendSheet(FaxSendSheetProc sheet);
#endif

// STARTDOCPOST: reads the address file of a fax job whole into the record, which deletes the file
// when it lets the block go. 1 (also for a job that is no fax), or -1 when the file is not the
// driver's, cannot be read, or holds no whole destination block.
int _FaxSend_StartDocPost(HANDLE printer, DocEventData* data);
