// The workers behind kvtspool's exports: job creation, the hand-over of stream buffers, page
// counting and the end of a job.
#pragma once

#include "platform/win/types.h"

HANDLE DDI_DrvSplStartDoc(HANDLE printer, DWORD jobId);
BOOL DDI_DrvSplWritePrinter(HANDLE job, LPVOID buffer, DWORD size, LPDWORD written);
BOOL DDI_DrvSplStartPage(HANDLE job);
BOOL DDI_DrvSplEndPage(HANDLE job);
void DDI_DrvSplEndDoc(HANDLE job);
void DDI_DrvSplClose(HANDLE job);
void DDI_DrvSplAbort(HANDLE job);
