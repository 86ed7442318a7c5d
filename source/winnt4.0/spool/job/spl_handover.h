// The hand-over of stream bytes from the spooler's writing thread to the job's parser thread: two
// auto-reset events, strictly alternating while the job is sound.
//
// Each hand-over costs both threads a sleep and a wake-up, so writes smaller than the staging buffer
// are gathered and handed over together: when the buffer is full, before a larger write, and at every
// other call of the spooler (page boundaries, end of document, close). The parser sees the same
// bytes in the same order; a failed command is answered by the write that hands it over and by
// every write after it.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

inline constexpr DWORD kSplStageBytes = 64 * 1024;

// Writer side: takes one buffer (gathered, or handed over and waited for until the parser has
// consumed it or the job ended). Answers the ok flag; *written is the size when it is set, else 0.
DWORD DataAvail(SplJobContext* context, const BYTE* buffer, DWORD size, DWORD* written);

// Writer side: hands the gathered writes over and waits until the parser has consumed them. False when
// the job failed, was aborted or its parser has ended; the gathered bytes are gone either way.
bool SplFlushStaged(SplJobContext* context);

// Parser side: copies up to `wanted` stream bytes, waiting for buffers as needed. Fewer bytes than
// wanted mean the end of data, an abort or a failed job.
DWORD GetData(SplJobContext* context, BYTE* destination, DWORD wanted);

// The parser thread is leaving: any writer that waits is released.
void SplParserLeaves(SplJobContext* context);
