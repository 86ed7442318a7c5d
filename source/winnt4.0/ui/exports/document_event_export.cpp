// DrvDocumentEvent: the document events of an application's printer DC.
#include "core/trace/trace_log.h"
#include "exports/ui_exports.h"

namespace {

constexpr INT kDocumentEventUnsupported = 0;

}  // namespace

// The events' job-settings transmission to the renderer is not part of this module yet: every event
// is answered as unsupported, which GDI takes as "nothing to do".
INT WINAPI DrvDocumentEvent(HANDLE /*printer*/, HDC /*dc*/, INT /*escape*/, ULONG /*inputSize*/, void* /*input*/,
                            ULONG /*outputSize*/, void* /*output*/) {
  Logout_InDDIFunctionTraceLog(u"DrvDocumentEvent");
  const INT result = kDocumentEventUnsupported;
  Logout_OutDDIFunctionTraceLog(u"DrvDocumentEvent RetValue = %d", result);
  return result;
}
