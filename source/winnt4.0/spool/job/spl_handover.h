// The hand-over of stream bytes from the spooler's writing thread to the job's parser thread: two
// auto-reset events, strictly alternating while the job is sound.
//
// The writer's contract: every write hands its buffer over and returns only when the parser has taken
// all of it (or the job ended), with the result of what the parser did with those bytes. A command
// that fails in a buffer fails the write that brought it; after that every call returns FALSE at
// once. Results are never deferred to a later call: a spooler that ends the document after its last
// write (DrvSplEndDoc answers nothing) must have heard of a failure from that write.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

// Writer side: hands one buffer over and waits until the parser has consumed it or the job ended.
// Answers the ok flag; *written is the size when it is set, else 0.
DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written);

// Parser side: copies up to `wanted` stream bytes, waiting for buffers as needed. Fewer bytes than
// wanted mean the end of data, an abort or a failed job.
DWORD GetData(SplJobContext* context, BYTE* destination, DWORD wanted);

// The parser thread is leaving: any writer that waits is released.
void SplParserLeaves(SplJobContext* context);

// False once the job failed or its parser ended: every later call answers FALSE at once.
inline bool SplJobTakesData(const SplJobContext* context) {
  return SplJobOk(context) && context->parserEnded.load() == 0;
}
