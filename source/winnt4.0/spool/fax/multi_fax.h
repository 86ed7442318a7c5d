// A fax job for several destinations: the stream carries one header part per destination (FF E6 ...
// FF E5) and, in destination 0's part, the common body (FF DA ... FF E5). Headers and body are
// collected in two temporary files; at the job's close every destination gets a complete job of its
// own: destination 0 the job's print job, the others new RAW jobs with the job's document name. Each
// destination's document-monitor job is started when it was sent and reset otherwise.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

inline constexpr DWORD kFaxCopyPiece = 2048;

// After the address block arrived: the destinations' entries of a job for several destinations.
int MultiFax_Prepare(SplJobContext* context);
// Whether every destination's header and the body were collected whole.
bool MultiFax_IsComplete(const SplMultiFax& record);

// Sends every destination; TRUE only when each of them was sent whole. Nothing is sent unless both
// files and the entries exist.
BOOL _output_MultiFaxJob(HANDLE printer, SplMultiFax* record, LPCWSTR documentName);
// count > 0: exactly count bytes; 0: until a piece comes back short. FALSE on the first failure.
BOOL _copy_file2printer(HANDLE printer, HANDLE file, DWORD count);
// Deletes both files (a file that cannot be deleted is listed for a later job), resets the monitor
// jobs still noted and frees the entries.
void _release_MultiFaxJobData(SplJobContext* context);
// The job's close: a whole multi-destination job of a job that did not fail is sent, then released.
// FALSE when the job had such output and it did not all go out.
BOOL MultiFax_Close(SplJobContext* context);
