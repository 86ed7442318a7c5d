#include "winnt4.0/spool/out/job_output.h"

#include "core/util/resource_service.h"
#include "winnt4.0/spool/out/job_data.h"

int jobOutput_enable(SplJobContext* context) {
  context->pageCtrl.storingState = 0;
  if (context->jobData != nullptr) jobData_disable(context->jobData);
  context->jobData = jobData_enable(resource_get_hInstance());
  return context->jobData != nullptr ? 0 : -1;
}

int jobOutput_disable(SplJobContext* context) {
  context->pageCtrl.storingState = 0;
  if (context->jobData == nullptr) return 0;
  jobData_disable(context->jobData);
  context->jobData = nullptr;
  return 0;
}

int jobOutput_open(SplJobContext* context, HANDLE printer, LPCWSTR documentName) {
  context->pageCtrl.jobFlags |= kOutputOpenBits;
  context->pageCtrl.storingState = 0;
  return jobData_open(context->jobData, printer, documentName);
}

int jobOutput_close(SplJobContext* context) {
  int result = 0;
  if (jobData_isOpened(context->jobData)) result = jobData_close(context->jobData);
  context->pageCtrl.jobFlags &= ~kOutputOpenBits;
  return result;
}

BOOL jobOutput_isOpened(const SplJobContext* context) {
  return context->jobData != nullptr && jobData_isOpened(context->jobData);
}

int jobOutput_spool_write(SplJobContext* context, DWORD count, const void* bytes) {
  if ((context->pageCtrl.jobFlags & kOutputWritable) == 0) return -1;
  return jobData_spool_write(context->jobData, count, bytes) < 0 ? -1 : 0;
}
