#include "winnt4.0/spool/job/spl_handover.h"

#include <algorithm>
#include <cstring>

#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/out/job_output.h"

DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (!SplJobOk(context) || context->parserEnded.load() != 0) return FALSE;
  context->buffer = buffer;
  context->remaining.store(static_cast<int32_t>(size));
  SetEvent(context->dataAvailable);
  WaitForSingleObject(context->dataConsumed, INFINITE);
  const bool aborted = (context->stateFlags.load() & kSplStateAborted) != 0;
  const bool consumed = context->remaining.load() == 0;
  if (!SplJobOk(context) || aborted || !consumed) return FALSE;
  if (written != nullptr) *written = size;
  return TRUE;
}

namespace {

// The monitor's job is started (the stream ended well) or reset, and forgotten either way.
void EndMonitorJob(SplJobContext* context, bool start) {
  if (context->monitorJob == nullptr) return;
  if (start)
    jqdm_Go(context->monitorJob);
  else
    jqdm_Reset(context->monitorJob);
  context->monitorJob = nullptr;
}

bool Aborted(const SplJobContext* context) { return (context->stateFlags.load() & kSplStateAborted) != 0; }

void ReleaseBuffer(SplJobContext* context) {
  context->bufferHeld.store(0);
  SetEvent(context->dataConsumed);
}

}  // namespace

DWORD GetData(SplJobContext* context, BYTE* destination, DWORD wanted) {
  if (!SplJobOk(context)) {
    EndMonitorJob(context, false);
    jobOutput_disable(context);
    ReleaseBuffer(context);
    return 0;
  }
  if (Aborted(context)) EndMonitorJob(context, false);
  if (wanted == 0) return 0;
  DWORD copied = 0;
  for (;;) {
    if (context->bufferHeld.load() == 0) {
      WaitForSingleObject(context->dataAvailable, INFINITE);
      context->bufferHeld.store(1);
    }
    if (context->endOfData.load() != 0 || context->remaining.load() < 0) {
      // Stopped in the middle of a buffer (abort): its writer must not wait any longer.
      if (context->remaining.load() > 0) ReleaseBuffer(context);
      // An abort that arrived while the parser waited still keeps the monitor from starting the job.
      EndMonitorJob(context, SplJobOk(context) && !Aborted(context));
      return copied;
    }
    const int32_t remaining = context->remaining.load();
    const DWORD take = std::min<DWORD>(wanted - copied, static_cast<DWORD>(remaining));
    if (take != 0) std::memcpy(destination + copied, context->buffer, take);
    context->buffer += take;
    context->remaining.store(remaining - static_cast<int32_t>(take));
    copied += take;
    if (context->remaining.load() == 0) ReleaseBuffer(context);
    if (copied == wanted) return copied;
  }
}

void SplParserLeaves(SplJobContext* context) {
  context->parserEnded.store(1);
  context->bufferHeld.store(0);
  SetEvent(context->dataConsumed);
}
