/*
 * Registers one print job with the document monitor. jqdm_ReadyEx checks the input, opens a
 * session, asks it for a client id and a job id, joins the two into the JCID and hands the job's
 * texts over in one version-4 block. On success the session stays open and belongs to the caller,
 * who ends it with jqdm_Go or jqdm_Reset. When a step fails after the session has opened, the
 * session is closed here and the job handle stays null.
 */
#include "winnt4.0/addon/jqdm_ready.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

constexpr DWORD kSecondsPerDay = 86400;
// Ids must end within 64 bytes; the buffers leave the monitor room to overshoot without harm.
constexpr size_t kIdBytes = 64;
constexpr size_t kIdBufferBytes = 260;

bool IdEnded(const char* id) { return std::memchr(id, 0, kIdBytes) != nullptr; }

// Present and shorter than `limit` bytes with its terminator.
bool Fits(const char* text, size_t limit) { return text != nullptr && std::strlen(text) < limit; }

// Cuts to size - 1 bytes and writes no terminator of its own, so the field must already be zeroed.
// A null text leaves the field as it was.
void Copy(char* field, size_t size, const char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  std::memcpy(field, text, length < size - 1 ? length : size - 1);
}

DWORD SecondsSince1970() {
  // FILETIME counts 100-nanosecond ticks from 1601; this is the tick count at the start of 1970.
  // Dividing the difference by 10,000,000 gives seconds.
  constexpr uint64_t kFileTimeAt1970 = 116444736000000000ull;
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks < kFileTimeAt1970 ? 0 : static_cast<DWORD>((ticks - kFileTimeAt1970) / 10000000);
}

DWORD LocalSecondsOfDay() {
  SYSTEMTIME local = {};
  GetLocalTime(&local);
  return local.wHour * 3600u + local.wMinute * 60u + local.wSecond;
}

int CheckInput(const JqdmReadyInput& in) {
  if (in.printerName == nullptr || in.documentName == nullptr || in.portName == nullptr || in.userName == nullptr) {
    return kJqdmReadyMissing;
  }
  if (in.kindFlag > 1) return kJqdmReadyBadKindFlag;
  if (in.kindFlag == 0 && in.destinationText == nullptr) return kJqdmReadyMissing;
  if (in.kindFlag == 1 && (in.recipientName == nullptr || in.recipientNumber == nullptr)) return kJqdmReadyMissing;
  // The limits include the terminator: a port name of 259 bytes passes, one of 260 is refused.
  // Copy would shorten a longer text without telling anyone.
  const bool fits = Fits(in.portName, 260) && Fits(in.documentName, 260) && Fits(in.printerName, 256) &&
                    Fits(in.userName, 64) && (in.kindFlag != 0 || Fits(in.destinationText, 80)) &&
                    (in.kindFlag != 1 || (Fits(in.recipientName, 32) && Fits(in.recipientNumber, 32)));
  return fits ? kJqdmReadyOk : kJqdmReadyTooLong;
}

// The job data of one destination, header and destination in one block.
struct PxaJobData4 {
  PxaJobHeader4 header;
  // Must directly follow the header, because ConvertPxa4To3 looks for the destinations
  // kPxaHeader4Size bytes after the header's start.
  PxaDestination4 destination;
};

}  // namespace

DWORD jqdm_SendDelay(WORD sendTime, DWORD now) {
  // Signed arithmetic lets a time already past show up as negative. Send time 0x1E09 is 09:30, or
  // 34200; at 10:00, or 36000, the difference is -1800 and the result is 84600, which is 09:30
  // tomorrow.
  const LONG at = static_cast<LONG>((sendTime & 0xFF) * 3600u + (sendTime >> 8) * 60u);
  const LONG delay = at - static_cast<LONG>(now);
  return static_cast<DWORD>(delay < 0 ? delay + static_cast<LONG>(kSecondsPerDay) : delay);
}

int jqdm_ReadyEx(const JqdmReadyInput& in, PxaHandle* job, char* jcid) {
  if (job == nullptr || jcid == nullptr) return kJqdmReadyMissing;
  *job = nullptr;
  const int checked = CheckInput(in);
  if (checked != kJqdmReadyOk) return checked;
  PxaHandle session = InitializeVantic(0);
  if (session == nullptr) return kJqdmReadyMonitorFailed;
  char clientId[kIdBufferBytes] = {};
  char jobId[kIdBufferBytes] = {};
  int result = kJqdmReadyOk;
  if (CreateClientId(session, clientId) == 0 || CreateJobId(session, jobId) == 0 || !IdEnded(clientId) ||
      !IdEnded(jobId)) {
    result = kJqdmReadyMonitorFailed;
  }
  const std::string id = std::string(clientId) + "." + jobId;
  // At most 47 characters pass: two ids of 23 characters and the dot just fit.
  if (result == kJqdmReadyOk && id.size() >= kJcidChars) result = kJqdmReadyTooLong;
  auto* data = result == kJqdmReadyOk ? new (std::nothrow) PxaJobData4() : nullptr;
  if (result == kJqdmReadyOk && data == nullptr) result = kJqdmReadyMonitorFailed;
  // The failures since the session opened meet here. No block exists in that case, so only the
  // session has to be closed.
  if (result != kJqdmReadyOk) {
    UnInitializeVantic(session);
    return result;
  }
  // The caller's buffer is untouched until this point. Clearing all of it leaves zeros behind the
  // id.
  std::memset(jcid, 0, kJcidBufferBytes);
  std::memcpy(jcid, id.c_str(), id.size());
  PxaDestination4& d = data->destination;
  d.size = kPxaDestination4Size;
  d.kind = in.destinationKind;
  d.time = SecondsSince1970();
  Copy(d.portName, sizeof d.portName, in.portName);
  Copy(d.jobId, sizeof d.jobId, jobId);
  Copy(d.documentName, sizeof d.documentName, in.documentName);
  if (in.kindFlag == 0) {
    Copy(d.destinationText, sizeof d.destinationText, in.destinationText);
    d.value = in.value;
  } else {
    Copy(d.recipientName, sizeof d.recipientName, in.recipientName);
    Copy(d.recipientNumber, sizeof d.recipientNumber, in.recipientNumber);
  }
  if (in.destinationKind == kJqdmKindSendAtTime) d.delay = jqdm_SendDelay(in.sendTime, LocalSecondsOfDay());
  PxaJobHeader4& h = data->header;
  h.size = kPxaHeader4Size;
  h.destinationCount = 1;
  h.style = 3;
  h.paramStyle = 11;
  Copy(h.portName, sizeof h.portName, in.portName);
  Copy(h.printerName, sizeof h.printerName, in.printerName);
  Copy(h.userName, sizeof h.userName, in.userName);
  // Only the header's address is passed; the destination is reached through its place in the same
  // block, which is deleted straight after the call whatever the answer.
  const bool taken = SetPxaDataEx(session, &h) != 0;
  delete data;
  if (!taken) {
    UnInitializeVantic(session);
    // Wiped again so that the caller never holds an id for a job the monitor refused.
    std::memset(jcid, 0, kJcidBufferBytes);
    return kJqdmReadyMonitorFailed;
  }
  *job = session;
  return kJqdmReadyOk;
}
