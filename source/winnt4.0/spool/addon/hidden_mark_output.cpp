/*
 * Turns a spooled job into marked copies and sends them through MarkedCopyOutput.
 * jobOutput_ForVeltrace gets an add-on handle, registers the job's settings on it, has one marked
 * file made and copied out per serial, and releases the handle last. A serial may carry monitor
 * data, either from a record supplied with the job or from a new monitor job, which is started or
 * reset once the copy is done. The first failure ends the serial loop.
 */
#include "winnt4.0/spool/addon/hidden_mark_output.h"

#include <cstring>
#include <vector>

#include "platform/win/win32.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/addon/zpk_attr_list.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = -1;

// Passing 0 as the unique number makes GetTempFileNameW create the file, so the caller has to
// delete it.
bool TempName(WCHAR (&name)[MAX_PATH]) {
  WCHAR folder[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  return length > 0 && length < MAX_PATH && GetTempFileNameW(folder, u"KVZ", 0, name) != 0;
}

// Copies the marked file to the output in pieces until a piece comes back short.
bool CopyMarkedFile(LPCWSTR name, std::vector<BYTE>& buffer, MarkedCopyOutput& output) {
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), kMarkedCopyPieceBytes, &read, nullptr)) {
      ok = false;
      break;
    }
    if (read > 0 && !output.Write(buffer.data(), read)) {
      ok = false;
      break;
    }
    // A file of exactly 65536 bytes takes three reads: two full pieces, then one of 0 bytes that
    // ends the loop without a write.
    if (read < kMarkedCopyPieceBytes) break;
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

const BYTE* outZPK_JcidRecord(const HiddenMarkJob& job, DWORD serial) {
  if (job.jcid == nullptr || job.jcidSize < 4) return nullptr;
  const DWORD count = job.jcid[0] | job.jcid[1] << 8 | job.jcid[2] << 16 | static_cast<DWORD>(job.jcid[3]) << 24;
  // Here serial counts from 0. Serial 1 ends at 4 + 2 * 68 = 140, so jcidSize must be at least
  // 140. The 64-bit sum keeps a large serial from wrapping past the check.
  const uint64_t end = 4 + (uint64_t{serial} + 1) * kJcidRecordBytes;
  if (serial >= count || end > job.jcidSize) return nullptr;
  return job.jcid + 4 + serial * kJcidRecordBytes;
}

const BYTE* outZPK_HalcyraReady(const HiddenMarkJob& job, DWORD serial, PxaHandle* monitorJob,
                                BYTE (&block)[kJcidBufferBytes]) {
  *monitorJob = nullptr;
  // Serials count from 1 here and records from 0, so serial 0 would wrap in the subtraction below.
  if (serial == 0) return nullptr;
  const BYTE* record = outZPK_JcidRecord(job, serial - 1);
  if (record != nullptr) return record;
  // jqdm_IsValid opens and closes a monitor session, so it is asked last, once the settings are
  // known to want the monitor.
  if (job.monitor == nullptr || !Halcyra_IsWanted(job.monitor->devmode, job.monitor->printerData) || jqdm_IsValid() == 0) {
    return nullptr;
  }
  std::memset(block, 0, sizeof block);
  *monitorJob = Halcyra_Ready(*job.monitor, reinterpret_cast<char*>(block));
  // The result points into the caller's block, which must stay alive until the data has been used.
  return *monitorJob != nullptr ? block : nullptr;
}

int outZPK_HalcyraGo(PxaHandle* slot, bool success) {
  if (*slot == nullptr) return kOk;
  // Either call ends the session, so the slot is cleared afterwards and a second call on it does
  // nothing.
  const int result = success ? jqdm_Go(*slot) : jqdm_Reset(*slot);
  *slot = nullptr;
  return success && result == kJqdmDone ? kOk : kFailed;
}

ZpkHandleBlock* outZPK_GetZPKHandle(const HiddenMarkJob& job) {
  if (job.modelName == nullptr) return nullptr;
  if (job.capabilities != nullptr && zpk_ctrl_IsAvailable(job.capabilities, job.modelName) != 1) return nullptr;
  ZpkHandleBlock* block = nullptr;
  return zpk_ctrl_GetHandle(job.printerName, job.modelName, 0, job.langId, &block) == kZpkOk ? block : nullptr;
}

int outZPK_SetZPKSetting(ZpkHandleBlock* block, const HiddenMarkJob& job) {
  DWORD serials = 0;
  // The add-on's own serial count must equal the number of marked outputs in the job, or nothing
  // is printed.
  if (zpk_ctrl_GetNumOfSerial(block, &job.settings, &serials) != kZpkOk || serials != job.markedOutputs) return kFailed;
  if (job.devmode != nullptr && job.printerData != nullptr) {
    ZpkDrvAttrList* list = nullptr;
    if (zpk_ctrl_CreateDrvAttrList(block, job.devmode, job.printerData, &list) != kZpkOk) return kFailed;
    const bool accepted = zpk_ctrl_ValidateSetting(nullptr, block, list, &job.settings) == kZpkOk &&
                          zpk_ctrl_RegisterDrvAttrList(block, list) == kZpkOk;
    // The list is deleted whether or not it was accepted, so the result is kept in a flag first.
    zpk_ctrl_DeleteDrvAttrList(list);
    if (!accepted) return kFailed;
  }
  // Unlike the devmode and printer data, the client data is required.
  if (job.clientData == nullptr || zpk_ctrl_RegisterJobAttr(block, 1, job.clientData) != kZpkOk) return kFailed;
  return kOk;
}

int outZPK_outZPKJobs(ZpkHandleBlock* block, DWORD serials, const HiddenMarkJob& job, MarkedCopyOutput& output) {
  WCHAR marked[MAX_PATH] = {};
  if (!TempName(marked)) return kFailed;
  std::vector<BYTE> buffer(kMarkedCopyPieceBytes);
  const bool ownJobs = serials > 1;
  bool outputOpen = false;
  int result = kOk;
  for (DWORD s = 0; s < serials && result == kOk; ++s) {
    PxaHandle monitorJob = nullptr;
    BYTE monitorBlock[kJcidBufferBytes];
    const BYTE* monitorData = outZPK_HalcyraReady(job, s + 1, &monitorJob, monitorBlock);
    if (zpk_ctrl_AddTM(block, s + 1, job.spoolFile, marked, monitorData) != kZpkOk) result = kFailed;
    // The job output is opened only after the first marked copy exists, so a job whose first
    // marking fails never opens it.
    if (result == kOk && s == 0) {
      outputOpen = output.OpenJobOutput();
      if (!outputOpen) result = kFailed;
    }
    const bool jobOpen = result == kOk && ownJobs && output.OpenPrinterJob();
    if (ownJobs && !jobOpen) result = kFailed;
    if (result == kOk && !CopyMarkedFile(marked, buffer, output)) result = kFailed;
    // The printer job is closed even when the copy failed, because jobOpen was settled before
    // copying.
    if (jobOpen && !output.ClosePrinterJob()) result = kFailed;
    // A monitor that cannot follow the copy never stops the printing.
    outZPK_HalcyraGo(&monitorJob, result == kOk);
  }
  if (outputOpen) output.CloseJobOutput();
  DeleteFileW(marked);
  return result;
}

int jobOutput_ForVeltrace(const HiddenMarkJob& job, MarkedCopyOutput& output) {
  if (job.spoolFile == nullptr || GetFileAttributesW(job.spoolFile) == INVALID_FILE_ATTRIBUTES || job.markedOutputs == 0) {
    return kOk;
  }
  ZpkHandleBlock* block = outZPK_GetZPKHandle(job);
  if (block == nullptr) return kFailed;
  int result = outZPK_SetZPKSetting(block, job);
  if (result == kOk) result = outZPK_outZPKJobs(block, local_ExtractZPKNumOfSerial(block), job, output);
  if (zpk_ctrl_ReleaseHandle(block) != kZpkOk) result = kFailed;
  return result;
}
