// The hand-over of stream bytes from the spooler's writing thread to the job's parser. The parser is
// a fiber that runs on the thread that hands it a buffer: a write runs it until it has taken the
// whole buffer and asks for more (or the job ended), and no thread waits for another.
//
// The writer's contract: every write hands its buffer over and returns only when the parser has taken
// all of it (or the job ended), with the result of what the parser did with those bytes. A command
// that fails in a buffer fails the write that brought it; after that every call returns FALSE at
// once. Results are never deferred to a later call: a spooler that ends the document after its last
// write (DrvSplEndDoc answers nothing) must have heard of a failure from that write.
#pragma once

#include <cstring>

#include "winnt4.0/spool/job/spl_job_context.h"

// Makes the job's parser, which starts at the first buffer. False when there is no memory for it.
bool SplCreateParser(SplJobContext* context);
// Releases the parser; it has ended (SplStopParser) unless it never started.
void SplDeleteParser(SplJobContext* context);

// Writer side: hands one buffer over and runs the parser until it has consumed it or the job ended.
// Answers the ok flag; *written is the size when it is set, else 0.
DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written);

// Ends the data: the parser stops at its next read and has returned when this does. From any thread;
// a write that runs the parser meanwhile is waited for.
void SplStopParser(SplJobContext* context);

// False once the job failed or its parser ended: every later call answers FALSE at once.
inline bool SplJobTakesData(const SplJobContext* context) {
  return SplJobOk(context) && context->parserEnded.load() == 0;
}

inline bool SplJobAborted(const SplJobContext* context) { return (context->stateFlags.load() & kSplStateAborted) != 0; }

// Parser side, any read: copies up to `wanted` stream bytes, waiting for buffers as needed. Fewer
// bytes than wanted mean the end of data, an abort or a failed job.
DWORD GetDataAcrossBuffers(SplJobContext* context, BYTE* destination, DWORD wanted);

// Parser side: GetDataAcrossBuffers, with the common reads (a sound job whose current buffer holds
// every wanted byte, or a read of nothing) taken here without a call. Both give the same answer for
// every read.
inline DWORD GetData(SplJobContext* context, BYTE* destination, DWORD wanted) {
  if (wanted > context->remaining || !SplJobOk(context) || SplJobAborted(context) ||
      context->endOfData.load(std::memory_order_relaxed) != 0)
    return GetDataAcrossBuffers(context, destination, wanted);
  if (wanted == 0) return 0;
  std::memcpy(destination, context->buffer, wanted);
  context->buffer += wanted;
  context->remaining -= wanted;
  return wanted;
}
