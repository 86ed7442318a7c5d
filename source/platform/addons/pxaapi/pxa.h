// The document monitor's API library as its clients bind it by name. Handles are monitor sessions;
// the stand-in answers non-zero for success and counts the sessions and started jobs for tests
// (pxa_test_Counts: open sessions, started jobs).
#pragma once

#include "platform/win/types.h"

using PxaHandle = void*;

extern "C" {
using PFN_PxaInitializeVantic = PxaHandle (*)(DWORD flags);
using PFN_PxaUnInitializeVantic = LONG (*)(PxaHandle handle);
using PFN_PxaExecVantic = LONG (*)(PxaHandle handle);
using PFN_pxa_test_Counts = void (*)(LONG* openSessions, LONG* startedJobs);
}

// Exports a library must have to be used.
inline constexpr const char* kPxaRequiredExports[] = {
    "PxaSetGroupStyle",        "PxaCreateJobId",      "PxaSetJobId",          "PxaUnInitializeVantic",
    "PxaInitializeVantic",     "PxaSetDestinationCount", "PxaSetPortName",    "PxaSetFriendlyName",
    "PxaSetParamStyle",        "PxaCreateClientId",   "PxaExecVantic",        "PxaExecVanticPreferences",
    "PxaSetJobDestinations",   "PxaSetPxaData"};
