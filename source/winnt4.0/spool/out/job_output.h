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

// An extra RAW job on the job's printer takes the output / is closed; closing the job's own handle
// only closes the channel.
int jobOutput_openPrinter(SplJobContext* context, LPCWSTR documentName);
int jobOutput_closePrinter(SplJobContext* context);

// FF D3: the output goes to a new temporary file, whose name the job keeps; FF D2: back to the
// printer, the file closed and its name still kept.
int jobOutput_changeSpool_toTmpFile(SplJobContext* context);
int jobOutput_stopSpool_toTmpFile(SplJobContext* context);
// Deletes the named file (listing it for a later job when it cannot be deleted) and frees the name.
void jobOutput_releasejobOutInfo(SplJobContext* context, WCHAR** nameSlot);

// Page colour mode while the output is open: 0 automatic and not yet decided, 1 monochrome, 2 colour.
// 1 unless the page's colour mode is still to be decided.
int jobOutput_isFixedAutoColorMode(const SplJobContext* context);
// For an undecided page: 1 asks the colour judgement for the strict gray test, 0 (the job's JobInfo
// colour-judgement word is set) for the tolerant one; 0 as well when the mode is fixed.
int jobOutput_isFixedVagueAutoColor(const SplJobContext* context);
// An undecided page becomes a colour page: 0, or -1 when the mode was already fixed.
int jobOutput_setColorModeToColor(SplJobContext* context);

// Whether all four output-open bits are set (the parser's end-of-command check needs them).
inline bool jobOutput_allOpenBits(const SplJobContext* context) {
  return (context->pageCtrl.jobFlags & kOutputOpenBits) == kOutputOpenBits;
}
