#include "winnt4.0/spool/job/spl_handover.h"

#include <algorithm>
#include <cstring>

#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/parse/parser.h"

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

// The parser fiber's routine. Once the parser has returned the fiber is never run again.
void WINAPI ParserMain(LPVOID parameter) {
  auto* context = static_cast<SplJobContext*>(parameter);
  Parser(context);
  context->parserEnded.store(1);
  for (;;) SwitchToFiber(context->writerFiber);
}

// Runs the parser on the calling thread until it asks for more data or has ended. Inside the turn.
void RunParser(SplJobContext* context) {
  LPVOID self = ConvertThreadToFiber(nullptr);
  const bool converted = self != nullptr;
  context->writerFiber = converted ? self : GetCurrentFiber();
  SwitchToFiber(context->parserFiber);
  if (converted) ConvertFiberToThread();
}

}  // namespace

bool SplCreateParser(SplJobContext* context) {
  context->parserFiber = CreateFiber(0, ParserMain, context);
  return context->parserFiber != nullptr;
}

void SplDeleteParser(SplJobContext* context) {
  if (context->parserFiber != nullptr) DeleteFiber(context->parserFiber);
  context->parserFiber = nullptr;
}

DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written) {
  if (written != nullptr) *written = 0;
  bool taken = false;
  EnterCriticalSection(&context->parserTurn);
  // A close or an abort that took the turn first has ended the parser.
  if (SplJobTakesData(context) && context->endOfData.load() == 0) {
    context->buffer = buffer;
    context->remaining = size;
    RunParser(context);
    taken = context->remaining == 0;
    // The parser stopped inside the buffer only if the job ended: the buffer is not kept either way.
    context->buffer = nullptr;
    context->remaining = 0;
  }
  LeaveCriticalSection(&context->parserTurn);
  if (!taken || !SplJobOk(context) || SplJobAborted(context)) return FALSE;
  if (written != nullptr) *written = size;
  return TRUE;
}

void SplStopParser(SplJobContext* context) {
  // Seen at the parser's next read, also by a parser that another thread's write is running now.
  context->endOfData.store(1);
  EnterCriticalSection(&context->parserTurn);
  if (context->parserFiber != nullptr && context->parserEnded.load() == 0) RunParser(context);
  LeaveCriticalSection(&context->parserTurn);
}

DWORD GetDataAcrossBuffers(SplJobContext* context, BYTE* destination, DWORD wanted) {
  if (!SplJobOk(context)) {
    EndMonitorJob(context, false);
    jobOutput_disable(context);
    return 0;
  }
  if (SplJobAborted(context)) EndMonitorJob(context, false);
  if (wanted == 0) return 0;
  DWORD copied = 0;
  for (;;) {
    if (context->endOfData.load(std::memory_order_relaxed) != 0) {
      // An abort that arrived while the parser waited still keeps the monitor from starting the job.
      EndMonitorJob(context, SplJobOk(context) && !SplJobAborted(context));
      return copied;
    }
    if (context->remaining == 0) {
      // The commands of the last buffer are done: back to its writer, which hears how they went.
      SwitchToFiber(context->writerFiber);
      continue;
    }
    const DWORD take = std::min(wanted - copied, context->remaining);
    std::memcpy(destination + copied, context->buffer, take);
    context->buffer += take;
    context->remaining -= take;
    copied += take;
    if (copied == wanted) return copied;
  }
}
