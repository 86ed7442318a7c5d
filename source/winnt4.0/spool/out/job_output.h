// The job-output layer: the channel operations as the parser's handlers and the emitters use them,
// with the job's output-open bits. Results: 0 success, -1 failure.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

inline constexpr DWORD kOutputOpenBits = 0xF;
inline constexpr DWORD kOutputWritable = 0x2;

int jobOutput_enable(SplJobContext* context);
int jobOutput_disable(SplJobContext* context);
int jobOutput_open(SplJobContext* context, HANDLE printer, LPCWSTR documentName);
int jobOutput_close(SplJobContext* context);
BOOL jobOutput_isOpened(const SplJobContext* context);
int jobOutput_spool_write(SplJobContext* context, DWORD count, const void* bytes);

// Whether all four output-open bits are set (the parser's end-of-command check needs them).
inline bool jobOutput_allOpenBits(const SplJobContext* context) {
  return (context->pageCtrl.jobFlags & kOutputOpenBits) == kOutputOpenBits;
}
