#include "winnt4.0/spool/job/spl_hidden_mark.h"

#include <cstring>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/spool/addon/hidden_mark_output.h"
#include "winnt4.0/spool/addon/spool_utils.h"
#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/out/job_output.h"

namespace {

constexpr DWORD kModelNameItem = 0x0103;
constexpr DWORD kJobInfoHiddenMarkAt = 184;
constexpr DWORD kJobInfoMarkedOutputsAt = 1284;
constexpr size_t kClientPrinterNameAt = 1590;
constexpr size_t kClientPrinterNameChars = 260;
constexpr DWORD kStringItemType = 6;

// The marked copies reach the printer through the job's own output channel.
class JobMarkedCopyOutput : public MarkedCopyOutput {
 public:
  explicit JobMarkedCopyOutput(SplJobContext* context) : context_(context) {}
  bool OpenJobOutput() override {
    return jobOutput_enable(context_) == 0 && jobOutput_open(context_, context_->printer, context_->documentName) == 0;
  }
  bool OpenPrinterJob() override { return jobOutput_openPrinter(context_, context_->documentName) == 0; }
  bool Write(const BYTE* data, DWORD size) override { return jobOutput_spool_write(context_, size, data) == 0; }
  bool ClosePrinterJob() override { return jobOutput_closePrinter(context_) == 0; }
  void CloseJobOutput() override {
    jobOutput_close(context_);
    jobOutput_disable(context_);
  }

 private:
  SplJobContext* context_;
};

void FreeBlock(SplDataBlock* block) {
  if (block->data != nullptr) GlobalFree(block->data);
  *block = SplDataBlock{};
}

DWORD SplHiddenMarkJobInfoWord(const SplJobContext* context, DWORD offset) {
  DWORD value = 0;
  std::memcpy(&value, reinterpret_cast<const BYTE*>(&context->jobInfo) + offset, sizeof(value));
  return value;
}

}  // namespace

int SplSendMarkedCopies(SplJobContext* context) {
  // The printer name of the client data, kept terminated whatever the stream sent.
  WCHAR printerName[kClientPrinterNameChars + 1] = {};
  std::memcpy(printerName, context->clientData + kClientPrinterNameAt, kClientPrinterNameChars * sizeof(WCHAR));
  DWORD type = 0;
  DWORD size = 0;
  ULONG_PTR model = 0;
  const bool hasModel = ddm_GetValue(kModelNameItem, context->receivedDevmode, context->printerData, &type, &size,
                                     &model) == 0 && type == kStringItemType;
  HiddenMarkJob job;
  job.printerName = printerName;
  job.modelName = hasModel ? reinterpret_cast<LPCWSTR>(model) : u"";
  qvLib_GetLANGID(resource_get_hInstance(), &job.langId);
  job.settings = {context->tmData.size, context->tmData.data, context->extTmData.size, context->extTmData.data};
  job.markedOutputs = SplHiddenMarkJobInfoWord(context, kJobInfoMarkedOutputsAt);
  job.clientData = context->clientData;
  job.spoolFile = context->spoolTmpFileName;
  // The stream's JCID block is the records alone; the add-on's form counts them first.
  const DWORD records = context->jcids.size / kJcidRecordBytes;
  std::vector<BYTE> jcid(4 + static_cast<size_t>(records) * kJcidRecordBytes);
  std::memcpy(jcid.data(), &records, 4);
  if (records != 0) std::memcpy(jcid.data() + 4, context->jcids.data, jcid.size() - 4);
  job.jcid = jcid.data();
  job.jcidSize = static_cast<DWORD>(jcid.size());
  job.devmode = context->receivedDevmode;
  job.printerData = context->printerData;
  // The model's capability words decide whether the add-on is asked at all; a printer without a
  // readable device description leaves the decision to the add-on.
  DWORD capabilities[2] = {};
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd != nullptr && qvLib_GetDDDCapabilities(ddd->main, capabilities)) job.capabilities = capabilities;
  // Serials without a JCID record are registered with the document monitor as this print job; the
  // spooler side carries no fax address block, so they are registered as print jobs.
  HalcyraSetup monitor;
  monitor.printer = context->printer;
  monitor.ddd = ddd;
  monitor.devmode = context->receivedDevmode;
  monitor.printerData = context->printerData;
  monitor.documentName = context->documentName;
  job.monitor = &monitor;
  JobMarkedCopyOutput output(context);
  const int result = jobOutput_ForVeltrace(job, output);
  if (ddd != nullptr) cddd_Close(ddd);
  return result;
}

void SplFreeHiddenMarkBlocks(SplJobContext* context) {
  FreeBlock(&context->tmData);
  FreeBlock(&context->extTmData);
  FreeBlock(&context->jcids);
}

int local_OutOfThread_Proc(SplJobContext* context) {
  int result = 1;
  // A failed or aborted job spooled only part of itself: marking it would print a broken document.
  const bool sound = SplJobOk(context) && (context->stateFlags.load() & kSplStateAborted) == 0;
  if (SplHiddenMarkJobInfoWord(context, kJobInfoHiddenMarkAt) != 0 && sound && SplSendMarkedCopies(context) != 0) result = 0;
  SplFreeHiddenMarkBlocks(context);
  // A temporary file that cannot be deleted now is registered and deleted at a later job.
  jobOutput_releasejobOutInfo(context, &context->spoolTmpFileName);
  return result;
}
