// The job headers the printer interface writes itself (devmode item 0x535): one ZOLT header per fax
// destination (or one for all of them, or one for the job), each carrying the document monitor's
// job id of its destination, in the block kvtrender passes on to kvtspool (escape 0x5025).
//
//   u32 count, u32 entry size E, two u32 reference slots (0: kvtrender recomputes them),
//   count entries of E bytes {u32 header length, header bytes}, count u32 placeholder offsets.
#pragma once

#include "platform/gdi/gdi_printer.h"
#include "platform/win/types.h"

inline constexpr DWORD kJclHeadersFixedPart = 16;

// Builds the block into the printer handle's record: 1 (also when nothing is to be built), or -1
// when a header cannot be written (the record then holds no block).
int _GetJCLHeader_StartDocPost(HANDLE printer, HDC dc);

// The bytes escape 0x5025 sends of a block: (E + 4) x count + 16.
DWORD JclHeadersSentSize(const BYTE* block);
