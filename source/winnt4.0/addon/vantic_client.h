// The document monitor client that kvtspool carries: the monitor's API library is found through the
// registry (read access only), loaded only from the protected add-on folder, and kept while it has
// users. Sessions of several threads may overlap.
#pragma once

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/types.h"

inline constexpr DWORD kVanticProgramBytes = 260;

enum JqdmResult : int { kJqdmDone = 1, kJqdmFailed = 3, kJqdmNoJob = 6 };

// A monitor session (0 when the monitor cannot be used); each one counts as a user of the library.
PxaHandle InitializeVantic(DWORD flags);
// Ends a session: the export's answer, 0 when the library is not bound; the last user frees it.
LONG UnInitializeVantic(PxaHandle job);
// The number of open sessions, which keep the library bound.
LONG Vantic_Users();

// Wrappers over the bound exports: 0 when the library is not bound or the export refused.
LONG CreateClientId(PxaHandle job, char* out);
LONG CreateJobId(PxaHandle job, char* out);
// Hands the version-4 job data to the monitor, as version 3 when the library lacks PxaSetPxaDataEx.
LONG SetPxaDataEx(PxaHandle job, const PxaJobHeader4* data);
// The version-3 form of version-4 job data: a new zeroed block of 532 + count x 660 bytes (null when
// memory is short), freed with delete[].
BYTE* ConvertPxa4To3(const PxaJobHeader4* data, DWORD* size);

// Non-zero when the document monitor can be used (a session opens and closes at once).
int jqdm_IsValid();
// Starts the registered job and ends its session: 1 when both succeeded, 3 otherwise, 6 for no job.
int jqdm_Go(PxaHandle job);
// Ends the job's session without starting it: 1, 3, or 6 for no job.
int jqdm_Reset(PxaHandle job);
