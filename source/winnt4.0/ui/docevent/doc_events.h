// The handlers of DrvDocumentEvent, one per event the printer interface takes part in.
#pragma once

#include "platform/gdi/gdi_printer.h"
#include "platform/win/types.h"

int _commonCreateAndResetDCPre(HANDLE printer, DEVMODEW* devmode, DEVMODEW** replacement);
int _DocEventCreateDCPre(HANDLE printer, ULONG inputSize, void* input, ULONG outputSize, void* output);
int _commonCreateAndResetDCPost(ULONG inputSize, void* input);
int _DocEventResetDCPre(HANDLE printer, ULONG inputSize, void* input, ULONG outputSize, void* output);
int _DocEventResetDCPost(HANDLE printer, HDC dc, ULONG inputSize, void* input);
int _DocEventStartDoc(HANDLE printer, HDC dc, ULONG inputSize, void* input);
int _DocEventStartDocPost(HANDLE printer, HDC dc);
int _DocEventStartPage(HANDLE printer, HDC dc);
// ENDPAGE (end-of-document flag 0) and ENDDOC (1): the page-end drawing.
int _DocEventEndPageOrDoc(HANDLE printer, HDC dc, DWORD atDocumentEnd);
int _DocEventDeleteDC(HANDLE printer);

// The job-data transmission of STARTDOCPOST and RESETDCPOST: 1, or -1 when any escape failed.
int _PutEscapeInStartDocPost(HANDLE printer, HDC dc);
// The EMF-spool question: 1, or -1 without a started document or when the answer cannot be read.
int _GetEMFSpoolStatus(HANDLE printer, HDC dc);
