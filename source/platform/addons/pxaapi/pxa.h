// The document monitor's API library as its clients bind it by name. Handles are monitor sessions;
// the stand-in answers non-zero for success and counts the sessions and started jobs for tests
// (pxa_test_Counts: open sessions, started jobs; pxa_test_JobData: the last job data it was given;
// pxa_test_SetIds: the ids it hands out). Each session that took job data adds "started" or "reset" as a
// line to <KVT_ROOT>/monitor/sessions when it ends.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

using PxaHandle = void*;

// Job data handed to the monitor, version 4 (PxaSetPxaDataEx): a header and its destinations right
// after it. Texts are ANSI and NUL-ended. The destinations' pointer slot carries 0: they follow the header.
#pragma pack(push, 1)
struct PxaJobHeader4 {
  DWORD size;  // 600
  DWORD destinationCount;
  DWORD style;       // 3
  DWORD paramStyle;  // 11
  char portName[260];
  char printerName[256];
  char userName[64];
  DWORD destinationsSlot;
};
struct PxaDestination4 {
  DWORD size;  // 812
  DWORD kind;
  DWORD time;  // seconds since 1970
  char portName[260];
  char jobId[64];
  char documentName[260];
  char recipientName[32];
  char recipientNumber[32];
  DWORD value;  // kind 0: output item value
  DWORD delay;  // seconds until the send time (kind 5)
  BYTE reserved[64];
  char destinationText[80];
};
// Version 3 (PxaSetPxaData), for a library without PxaSetPxaDataEx.
struct PxaJobHeader3 {
  DWORD destinationCount;
  DWORD style;  // 2 when the version-4 style is 3
  DWORD paramStyle;
  char portName[260];
  char printerName[256];
  DWORD destinationsSlot;
};
struct PxaDestination3 {
  DWORD size;  // 660
  DWORD kind;  // 1 for version-4 kind 6, else 0
  DWORD time;
  char portName[260];
  char jobId[64];
  char documentName[260];
  char recipientName[32];
  char recipientNumber[32];
};
#pragma pack(pop)
static_assert(sizeof(PxaJobHeader4) == 600 && offsetof(PxaJobHeader4, userName) == 532);
static_assert(offsetof(PxaJobHeader4, destinationsSlot) == 596);
static_assert(sizeof(PxaDestination4) == 812 && offsetof(PxaDestination4, jobId) == 272);
static_assert(offsetof(PxaDestination4, recipientName) == 596 && offsetof(PxaDestination4, value) == 660);
static_assert(offsetof(PxaDestination4, destinationText) == 732);
static_assert(sizeof(PxaJobHeader3) == 532 && offsetof(PxaJobHeader3, destinationsSlot) == 528);
static_assert(sizeof(PxaDestination3) == 660 && offsetof(PxaDestination3, recipientNumber) == 628);

inline constexpr DWORD kPxaHeader4Size = sizeof(PxaJobHeader4);
inline constexpr DWORD kPxaDestination4Size = sizeof(PxaDestination4);
inline constexpr DWORD kPxaDestination3Size = sizeof(PxaDestination3);

extern "C" {
using PFN_PxaInitializeVantic = PxaHandle (*)(DWORD flags);
using PFN_PxaUnInitializeVantic = LONG (*)(PxaHandle handle);
using PFN_PxaExecVantic = LONG (*)(PxaHandle handle);
using PFN_PxaCreateId = LONG (*)(PxaHandle handle, char* out);
using PFN_PxaSetPxaData = LONG (*)(PxaHandle handle, const void* data);
using PFN_pxa_test_Counts = void (*)(LONG* openSessions, LONG* startedJobs);
// Copies the last job data (up to capacity bytes); its size, and *version 4 or 3; 0 when none came.
using PFN_pxa_test_JobData = DWORD (*)(BYTE* out, DWORD capacity, DWORD* version);
// Replaces the ids handed out from now on (null: the usual one); an id up to 255 characters long is
// written with its terminator, as a monitor that ignores the client's buffer would.
using PFN_pxa_test_SetIds = void (*)(const char* clientId, const char* jobId);
// The number of job data blocks taken since the library was loaded.
using PFN_pxa_test_Registrations = LONG (*)();
}

// Ids the stand-in hands out (each below 64 characters).
inline constexpr char kPxaTestClientId[] = "CLIENT-01";
inline constexpr char kPxaTestJobId[] = "JOB-0001";

// Exports a library must have to be used.
inline constexpr const char* kPxaRequiredExports[] = {
    "PxaSetGroupStyle",        "PxaCreateJobId",      "PxaSetJobId",          "PxaUnInitializeVantic",
    "PxaInitializeVantic",     "PxaSetDestinationCount", "PxaSetPortName",    "PxaSetFriendlyName",
    "PxaSetParamStyle",        "PxaCreateClientId",   "PxaExecVantic",        "PxaExecVanticPreferences",
    "PxaSetJobDestinations",   "PxaSetPxaData"};
