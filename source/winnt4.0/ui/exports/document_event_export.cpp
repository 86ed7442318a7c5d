// DrvDocumentEvent: the document events of an application's printer DC.
#include "core/trace/trace_log.h"
#include "docevent/doc_events.h"
#include "exports/ui_exports.h"

// Passes each event to its handler with just the arguments that handler takes. Only the two PRE
// events receive the output buffer.
INT WINAPI DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inputSize, void* input, ULONG outputSize,
                            void* output) {
  // Refused before the entry line is traced, so the log shows no unpaired entry for this exit.
  if (printer == nullptr) return DOCUMENTEVENT_FAILURE;
  Logout_InDDIFunctionTraceLog(u"DrvDocumentEvent");
  // Stays the answer for an event without a case below, which tells the caller that the driver
  // does not handle it.
  INT result = DOCUMENTEVENT_UNSUPPORTED;
  switch (event) {
    case DOCUMENTEVENT_CREATEDCPRE: result = _DocEventCreateDCPre(printer, inputSize, input, outputSize, output); break;
    case DOCUMENTEVENT_CREATEDCPOST: result = _commonCreateAndResetDCPost(inputSize, input); break;
    case DOCUMENTEVENT_RESETDCPRE: result = _DocEventResetDCPre(printer, inputSize, input, outputSize, output); break;
    case DOCUMENTEVENT_RESETDCPOST: result = _DocEventResetDCPost(printer, dc, inputSize, input); break;
    case DOCUMENTEVENT_STARTDOC: result = _DocEventStartDoc(printer, dc, inputSize, input); break;
    case DOCUMENTEVENT_STARTPAGE: result = _DocEventStartPage(printer, dc); break;
    // The end of a page and the end of a document share one handler; the last argument is 0 for
    // the page and 1 for the document.
    case DOCUMENTEVENT_ENDPAGE: result = _DocEventEndPageOrDoc(printer, dc, 0); break;
    case DOCUMENTEVENT_ENDDOC: result = _DocEventEndPageOrDoc(printer, dc, 1); break;
    case DOCUMENTEVENT_DELETEDC: result = _DocEventDeleteDC(printer); break;
    case DOCUMENTEVENT_STARTDOCPOST: result = _DocEventStartDocPost(printer, dc); break;
    default: break;
  }
  Logout_OutDDIFunctionTraceLog(u"DrvDocumentEvent RetValue = %d", result);
  return result;
}
