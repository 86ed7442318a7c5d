#include "winnt4.0/spool/job/spl_hidden_mark.h"

#include <cstring>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "core/util/resource_service.h"
#include "winnt4.0/spool/addon/hidden_mark_output.h"
#include "winnt4.0/spool/addon/spool_utils.h"
#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/out/job_output.h"

namespace {

constexpr DWORD kModelNameItem = 0x0103;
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
  std::memcpy(&job.markedOutputs, reinterpret_cast<const BYTE*>(&context->jobInfo) + kJobInfoMarkedOutputsAt,
              sizeof(job.markedOutputs));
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
  if (ddd != nullptr) {
    if (qvLib_GetDDDCapabilities(ddd->main, capabilities)) job.capabilities = capabilities;
    cddd_Close(ddd);
  }
  JobMarkedCopyOutput output(context);
  return jobOutput_ForVeltrace(job, output);
}
