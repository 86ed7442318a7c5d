// The spooler's user-mode driver exports: each writes its entry and exit trace lines and calls its
// worker.
#include "core/trace/trace_log.h"
#include "winnt4.0/spool/job/spl_workers.h"

extern "C" {

// The handle is the job's context, which the other exports take back; null means the job could not
// be set up.
__attribute__((visibility("default"))) HANDLE WINAPI DrvSplStartDoc(HANDLE printer, DWORD jobId) {
  Logout_InDDIFunctionTraceLog(u"DrvSplStartDoc");
  HANDLE job = DDI_DrvSplStartDoc(printer, jobId);
  // The log shows only the low 32 bits of the handle; the caller gets it whole.
  Logout_OutDDIFunctionTraceLog(u"DrvSplStartDoc RetValue = 0x%08X", static_cast<DWORD>(reinterpret_cast<uintptr_t>(job)));
  return job;
}

// Returns once the parser has taken the buffer or the job has ended; written is the full size or
// 0.
__attribute__((visibility("default"))) BOOL WINAPI DrvSplWritePrinter(HANDLE job, LPVOID buffer, DWORD size,
                                                                       LPDWORD written) {
  Logout_InDDIFunctionTraceLog(u"DrvSplWritePrinter");
  const BOOL result = DDI_DrvSplWritePrinter(job, buffer, size, written);
  Logout_OutDDIFunctionTraceLog(u"DrvSplWritePrinter RetValue = %d", result);
  return result;
}

// The first call of a job also copies the received devmode into the working one.
__attribute__((visibility("default"))) BOOL WINAPI DrvSplStartPage(HANDLE job) {
  Logout_InDDIFunctionTraceLog(u"DrvSplStartPage");
  const BOOL result = DDI_DrvSplStartPage(job);
  Logout_OutDDIFunctionTraceLog(u"DrvSplStartPage RetValue = %d", result);
  return result;
}

__attribute__((visibility("default"))) BOOL WINAPI DrvSplEndPage(HANDLE job) {
  Logout_InDDIFunctionTraceLog(u"DrvSplEndPage");
  const BOOL result = DDI_DrvSplEndPage(job);
  Logout_OutDDIFunctionTraceLog(u"DrvSplEndPage RetValue = %d", result);
  return result;
}

// Only flags the end of the document; the parser is stopped in DrvSplClose.
__attribute__((visibility("default"))) void WINAPI DrvSplEndDoc(HANDLE job) {
  Logout_InDDIFunctionTraceLog(u"DrvSplEndDoc");
  DDI_DrvSplEndDoc(job);
  Logout_OutDDIFunctionTraceLog(u"DrvSplEndDoc");
}

// Frees the job, so the handle is dead afterwards.
__attribute__((visibility("default"))) void WINAPI DrvSplClose(HANDLE job) {
  Logout_InDDIFunctionTraceLog(u"DrvSplClose");
  DDI_DrvSplClose(job);
  Logout_OutDDIFunctionTraceLog(u"DrvSplClose");
}

// Stops the parser but keeps the context: DrvSplClose must still follow to free it.
__attribute__((visibility("default"))) void WINAPI DrvSplAbort(HANDLE job) {
  Logout_InDDIFunctionTraceLog(u"DrvSplAbort");
  DDI_DrvSplAbort(job);
  Logout_OutDDIFunctionTraceLog(u"DrvSplAbort");
}

}  // extern "C"
