#include "winnt4.0/spool/job/spl_handover.h"

#include <algorithm>
#include <cstring>

#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/out/job_output.h"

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

// Hands one buffer to the parser and waits until it has taken all of it or the job ended.
bool HandOver(SplJobContext* context, const BYTE* buffer, DWORD size) {
  if (!SplJobOk(context) || context->parserEnded.load() != 0) return false;
  context->buffer = buffer;
  context->remaining.store(static_cast<int32_t>(size));
  SetEvent(context->dataAvailable);
  WaitForSingleObject(context->dataConsumed, INFINITE);
  return SplJobOk(context) && !Aborted(context) && context->remaining.load() == 0;
}

// The staging buffer, made at the first small write; null when the heap has no room (writes then go
// over one by one).
BYTE* StagingBuffer(SplJobContext* context) {
  if (context->staged == nullptr) context->staged = static_cast<BYTE*>(HeapAlloc(context->heap, 0, kSplStageBytes));
  return context->staged;
}

void ReleaseBuffer(SplJobContext* context) {
  context->bufferHeld.store(0);
  SetEvent(context->dataConsumed);
}

}  // namespace

bool SplFlushStaged(SplJobContext* context) {
  const DWORD size = context->stagedSize;
  context->stagedSize = 0;
  return size == 0 ? SplJobOk(context) && context->parserEnded.load() == 0 : HandOver(context, context->staged, size);
}

DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (!SplJobOk(context) || context->parserEnded.load() != 0) return FALSE;
  const bool small = size < kSplStageBytes && !Aborted(context) && StagingBuffer(context) != nullptr;
  if (!small) {
    if (!SplFlushStaged(context) || !HandOver(context, buffer, size)) return FALSE;
  } else {
    if (context->stagedSize + size > kSplStageBytes && !SplFlushStaged(context)) return FALSE;
    std::memcpy(context->staged + context->stagedSize, buffer, size);
    context->stagedSize += size;
    if (context->stagedSize == kSplStageBytes && !SplFlushStaged(context)) return FALSE;
  }
  if (written != nullptr) *written = size;
  return TRUE;
}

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
      context->bufferHeld.store(1, std::memory_order_release);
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
    // The writer reads the count only after the event that ReleaseBuffer sets (or close's wait for
    // this thread), so an ordered store is enough; a full fence per read would cost more than the copy.
    const int32_t left = remaining - static_cast<int32_t>(take);
    context->remaining.store(left, std::memory_order_release);
    copied += take;
    if (left == 0) ReleaseBuffer(context);
    if (copied == wanted) return copied;
  }
}

void SplParserLeaves(SplJobContext* context) {
  context->parserEnded.store(1);
  context->bufferHeld.store(0);
  SetEvent(context->dataConsumed);
}
