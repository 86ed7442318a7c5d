/*
 * Ties the output channel to the context of a spooled job: it creates, opens, closes and frees the
 * channel and lets writes through only while pageCtrl.jobFlags allows them. Output can be turned
 * to a temporary file and back, or moved to a print job of its own. The colour-mode functions work
 * on the page's mode in pageCtrl and leave the channel alone.
 */
#include "winnt4.0/spool/out/job_output.h"

#include <cstring>

#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/out/job_data.h"
#include "winnt4.0/spool/tempfile/temp_file.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

int jobOutput_enable(SplJobContext* context) {
  context->pageCtrl.storingState = 0;
  // A channel still there from before is closed and freed first, so its buffered bytes are flushed
  // and its memory is not lost.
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
  // jobData_close gives -1 when no printer is set; this test makes closing an unopened channel
  // count as success.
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

int jobOutput_changeSpool_toTmpFile(SplJobContext* context) {
  if (context->jobData == nullptr || context->spoolTmpFileName != nullptr) return -1;
  auto* name = static_cast<WCHAR*>(HeapAlloc(context->heap, HEAP_ZERO_MEMORY, kTempPathChars * sizeof(WCHAR)));
  if (name == nullptr) return -1;
  DWORD size = 0;
  if (!drvio_tmpFileName_make(name) || jobData_openOutfile(context->jobData, name, &size, 1) != 0) {
    // The buffer began as zeros, so a set first character means that a name was written and a file
    // may exist under it. A failed jobData_openOutfile leaves no handle open on it.
    if (name[0] != 0) DeleteFileW(name);
    HeapFree(context->heap, 0, name);
    return -1;
  }
  context->spoolTmpFileName = name;
  return 0;
}

int jobOutput_stopSpool_toTmpFile(SplJobContext* context) {
  if (context->jobData == nullptr || context->spoolTmpFileName == nullptr) return -1;
  DWORD size = 0;
  // spoolTmpFileName stays set, so jobOutput_changeSpool_toTmpFile refuses another file until that
  // slot is cleared, as jobOutput_releasejobOutInfo does.
  return jobData_closeOutfile(context->jobData, &size);
}

void jobOutput_releasejobOutInfo(SplJobContext* context, WCHAR** nameSlot) {
  if (*nameSlot == nullptr) return;
  // The name is still needed here, so its memory is freed only afterwards; it must come from
  // context->heap.
  if (TempFileDelete(*nameSlot) != 0) TFReg_Entry(context->tempRoot, *nameSlot);
  HeapFree(context->heap, 0, *nameSlot);
  *nameSlot = nullptr;
}

namespace {

constexpr DWORD kOutputPageBits = 0x7;
constexpr DWORD kColorModeUndecided = 0;
constexpr DWORD kColorModeColor = 2;
constexpr DWORD kJobInfoColorJudgeAt = 16;

bool PageOpen(const SplJobContext* context) {
  return (context->pageCtrl.jobFlags & kOutputPageBits) == kOutputPageBits;
}

}  // namespace

int jobOutput_isFixedAutoColorMode(const SplJobContext* context) {
  // An open page needs all three bits: jobFlags 0x3 masks to 3, not 7, so the mode counts as fixed
  // and the result is 1.
  return PageOpen(context) && context->pageCtrl.pageColorMode == kColorModeUndecided ? 0 : 1;
}

// Gives 1 only when an open page is still undecided and the job information holds 0 at byte offset
// 16.
int jobOutput_isFixedVagueAutoColor(const SplJobContext* context) {
  if (jobOutput_isFixedAutoColorMode(context) != 0) return 0;
  DWORD judge = 0;
  std::memcpy(&judge, reinterpret_cast<const BYTE*>(&context->jobInfo) + kJobInfoColorJudgeAt, sizeof(judge));
  return judge != 0 ? 0 : 1;
}

int jobOutput_setColorModeToColor(SplJobContext* context) {
  // Works once per undecided page: afterwards the mode is 2, which counts as fixed, so a second
  // call gives -1.
  if (jobOutput_isFixedAutoColorMode(context) != 0) return -1;
  context->pageCtrl.pageColorMode = kColorModeColor;
  return 0;
}

int jobOutput_openPrinter(SplJobContext* context, LPCWSTR documentName) {
  if (context->jobData == nullptr) return -1;
  return jobData_openPrinter(context->jobData, context->printer, documentName);
}

int jobOutput_closePrinter(SplJobContext* context) {
  if (context->jobData == nullptr) return -1;
  // The context's own printer handle is only detached from the channel. A different one, such as
  // jobOutput_openPrinter sets, has its page and document ended and is closed.
  if (context->jobData->printer == context->printer) return jobData_close(context->jobData);
  return jobData_closePrinter(context->jobData);
}
