// The prepared job-header block of FF D7: u32 count, u32 entry size, two u32 reference slots, then
// count entries (u32 text length and the text) and count u32 placeholder offsets.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD kJclHeadersFixed = 16;

// Whether the count and entry size of the fixed part leave room for the entries and the offsets table
// inside a block of `size` bytes.
bool JclHeadersCountsFit(const BYTE* fixed, DWORD size);
// Whether the count, entry size, every entry's text and the offsets table lie inside the block.
bool JclHeadersFit(const BYTE* block, DWORD size);
