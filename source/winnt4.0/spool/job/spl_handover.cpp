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

void ReleaseBuffer(SplJobContext* context) {
  context->bufferHeld.store(0);
  context->bufferParsing = false;
  SetEvent(context->dataConsumed);
}

}  // namespace

DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (!SplJobTakesData(context)) return FALSE;
  context->buffer = buffer;
  context->remaining.store(static_cast<int32_t>(size));
  SetEvent(context->dataAvailable);
  WaitForSingleObject(context->dataConsumed, INFINITE);
  if (!SplJobOk(context) || Aborted(context) || context->remaining.load() != 0) return FALSE;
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
      // The parser wants more: the commands of the last buffer are done, and its writer hears how.
      if (context->bufferParsing) ReleaseBuffer(context);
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
    // A used-up buffer is not touched again, but its writer waits until the commands it brought are
    // parsed: released at the next wait for data, at a failure or when the parser leaves.
    if (left == 0) {
      context->bufferHeld.store(0);
      context->bufferParsing = true;
    }
    if (copied == wanted) return copied;
  }
}

void SplParserLeaves(SplJobContext* context) {
  context->parserEnded.store(1);
  ReleaseBuffer(context);
}
