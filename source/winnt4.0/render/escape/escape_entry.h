// The escapes the driver answers: the printer interface's private codes that carry the job settings
// chosen at print time, and the public QUERYESCSUPPORT, SETCOPYCOUNT and GETTECHNOLOGY.
// Handlers answer 1 done, -1 refused, 0 not available.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

#define QUERYESCSUPPORT 8
#define SETCOPYCOUNT 17
#define GETTECHNOLOGY 20

// The engine tag of the blocks escapes hand over.
constexpr ULONG kEscapeTag = 'D' | ('p' << 8) | ('s' << 16) | ('m' << 24);
// The largest block an escape may hand over for the driver to keep.
constexpr ULONG kMaxEscapeBlock = 0x100000;
// The most prepared job headers one escape may carry (one per fax destination).
constexpr ULONG kMaxJobHeaders = 1024;
constexpr ULONG kMaxCopies = 999;

ULONG DDI_DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

}  // namespace kvt::render
