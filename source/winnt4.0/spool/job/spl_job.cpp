#include <cstring>
#include <new>
#include <string>

#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/handle/cddd_handle.h"
#include "core/store/chunked_printer_data.h"
#include "core/trace/trace_log.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/frame/job_comment_job.h"
#include "winnt4.0/spool/fax/fax_address.h"
#include "winnt4.0/spool/fax/multi_fax.h"
#include "winnt4.0/spool/job/spl_handover.h"
#include "winnt4.0/spool/job/spl_hidden_mark.h"
#include "winnt4.0/spool/job/spl_workers.h"
#include "winnt4.0/spool/out/job_output.h"

namespace {

// Copies at most `chars` - 1 characters and a terminator; longer names are cut.
void CopyName(WCHAR* destination, size_t chars, LPCWSTR source) {
  if (source == nullptr) return;
  const std::u16string value(source);
  const size_t length = value.size() < chars ? value.size() : chars - 1;
  value.copy(destination, length);
  destination[length] = 0;
}

// The printer and port names from GetPrinterW level 2; a failure leaves them empty.
void ReadPrinterNames(SplJobContext* context) {
  DWORD needed = 0;
  GetPrinterW(context->printer, 2, nullptr, 0, &needed);
  if (needed == 0) return;
  auto* info = static_cast<BYTE*>(HeapAlloc(context->heap, HEAP_ZERO_MEMORY, needed));
  if (info == nullptr) return;
  if (GetPrinterW(context->printer, 2, info, needed, &needed)) {
    const auto* printer = reinterpret_cast<const PRINTER_INFO_2W*>(info);
    CopyName(context->printerName, kSplPrinterNameChars, printer->pPrinterName);
    CopyName(context->portName, kSplPortNameChars, printer->pPortName);
  }
  HeapFree(context->heap, 0, info);
}

constexpr WORD kTempRootInfoItem = 30;

// The printer's stored printer data and the root of this job's temporary-file list, from the
// printer's device description. A device description that cannot be read fails the job's start:
// the trace log names the file and what is wrong with it.
bool ReadPrinterSetup(SplJobContext* context) {
  DWORD bytes = kPrinterDataSize;
  qvGetPrinterDataFromRegistry(context->printer, kRegPrinterData, context->printerData, &bytes);
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd == nullptr) {
    const std::u16string problem = cddd_LastOpenProblem();
    Logout_OutputString(u"DrvSplStartDoc: the device description cannot be read: %s",
                        problem.empty() ? u"no data file" : problem.c_str());
    return false;
  }
  LPWSTR root = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, kTempRootInfoItem, 0);
  if (root != nullptr) {
    if (root[0] != 0) TFReg_SetRegRoot(context->tempRoot, root);
    dddFreeBlock(root);
  }
  cddd_Close(ddd);
  return true;
}

// Releases what a job holds besides its heap, events and thread.
void ReleaseJobData(SplJobContext* context) {
  SplFreeHiddenMarkBlocks(context);
  _release_MultiFaxJobData(context);
  faxctrl_DeleteAddressInfo(context);
  if (context->jclHeaders != nullptr) GlobalFree(context->jclHeaders);
  context->jclHeaders = nullptr;
  context->jclHeadersSize = 0;
  zoltcmnt_endZOLTComment(context);
  SplImage_DisposeJob(context);
}

void DestroyContext(SplJobContext* context) {
  ReleaseJobData(context);
  // A monitor job that the parser neither started nor reset must not stay open.
  if (context->monitorJob != nullptr) jqdm_Reset(context->monitorJob);
  context->monitorJob = nullptr;
  if (context->heap != nullptr) jobOutput_releasejobOutInfo(context, &context->spoolTmpFileName);
  if (context->jobData != nullptr) jobOutput_disable(context);
  SplDeleteParser(context);
  DeleteCriticalSection(&context->parserTurn);
  if (context->heap != nullptr) HeapDestroy(context->heap);
  context->magic = 0;
  context->~SplJobContext();
  GlobalFree(context);
}

// The job's print job shows the spooler that its output did not all go out.
void MarkJobFailed(SplJobContext* context) {
  JOB_INFO_1W info{};
  info.JobId = context->jobId;
  info.Status = JOB_STATUS_ERROR;
  SetJobW(context->printer, context->jobId, 1, reinterpret_cast<LPBYTE>(&info), 0);
}

}  // namespace

SplJobContext* SplContextFromHandle(HANDLE job) {
  auto* context = static_cast<SplJobContext*>(job);
  if (context == nullptr || context->magic != kSplJobMagic) return nullptr;
  return context;
}

HANDLE DDI_DrvSplStartDoc(HANDLE printer, DWORD jobId) {
  void* block = GlobalAlloc(GPTR, sizeof(SplJobContext));
  if (block == nullptr) return nullptr;
  auto* context = new (block) SplJobContext{};
  InitializeCriticalSection(&context->parserTurn);
  context->magic = kSplJobMagic;
  context->printer = printer;
  context->jobId = jobId;
  context->stateFlags.store(kSplStateCreated);
  // Timing texts count from the job's start; pages stored before the job-start text count from here.
  context->timeBase = GetTickCount();
  TFReg_SetRegRoot(context->tempRoot, kDefaultTempRoot);
  context->heap = HeapCreate(0, 0, 0);
  if (context->heap == nullptr) {
    DestroyContext(context);
    return nullptr;
  }
  ReadPrinterNames(context);
  if (!ReadPrinterSetup(context)) {
    DestroyContext(context);
    return nullptr;
  }
  context->ok.store(1);
  if (!SplCreateParser(context)) {
    DestroyContext(context);
    return nullptr;
  }
  return context;
}

BOOL DDI_DrvSplWritePrinter(HANDLE job, LPVOID buffer, DWORD size, LPDWORD written) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  ++context->writePrinterCalls;
  if (written != nullptr) *written = 0;
  // A failed job answers at once, an empty buffer too: neither wakes the parser.
  if (!SplJobOk(context) || context->parserEnded.load() != 0) return FALSE;
  if (size == 0) return TRUE;
  if (buffer == nullptr) return FALSE;
  DWORD done = 0;
  const BOOL ok = DataAvail(context, static_cast<const BYTE*>(buffer), size, &done);
  if (written != nullptr) *written = done;
  return ok;
}

BOOL DDI_DrvSplStartPage(HANDLE job) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  if (++context->startPageCalls == 1)
    std::memcpy(context->workingDevmode, context->receivedDevmode, kDevmodeLongSize);
  return SplJobTakesData(context) ? TRUE : FALSE;
}

BOOL DDI_DrvSplEndPage(HANDLE job) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  ++context->endPageCalls;
  return SplJobTakesData(context) ? TRUE : FALSE;
}

void DDI_DrvSplEndDoc(HANDLE job) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return;
  context->stateFlags.fetch_or(kSplStateEndDoc);
}

void DDI_DrvSplClose(HANDLE job) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return;
  SplStopParser(context);
  // A failure the parser met after the last write answered, or a stream that ended inside its job,
  // is told to the spooler: the job is never finished as printed.
  bool printed = SplJobOk(context) && !jobOutput_isOpened(context);
  // Marked copies go out on this thread, after the parser, from the job it spooled to a file.
  local_OutOfThread_Proc(context);
  // A fax for several destinations goes out now, one job per destination.
  if (!MultiFax_Close(context)) printed = false;
  if (!printed) MarkJobFailed(context);
  DestroyContext(context);
}

void DDI_DrvSplAbort(HANDLE job) {
  SplJobContext* context = SplContextFromHandle(job);
  if (context == nullptr) return;
  context->stateFlags.fetch_or(kSplStateAborted);
  // The parser's failure path may close the job output while it runs: stop it first, so the state
  // read below is settled. Without an open output the rest is left to DrvSplClose.
  SplStopParser(context);
  if (!jobOutput_isOpened(context)) return;
  ReleaseJobData(context);
  jobOutput_releasejobOutInfo(context, &context->spoolTmpFileName);
  jobOutput_close(context);
  jobOutput_disable(context);
}
