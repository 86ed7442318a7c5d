// The printer identifier "PRNID": 16 bytes made once per printer (the MD5 digest of the time and the
// printer's name) that names each user's settings key of the printer.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD kPrnIdBytes = 16;

// The MD5 digest of the current time (u32 little-endian seconds since 1970) and the printer's name
// (UTF-16 code units, no NUL). 0 when the name cannot be read or there is no output.
BOOL CreatePRNID(HANDLE printer, BYTE* prnId);
// The stored identifier; 1 when "PRNID" was read (exactly 16 bytes).
BOOL getPRNID(HANDLE printer, BYTE* prnId);
// 1 when an identifier already exists (it is kept) or this one was written; 0 when writing failed.
BOOL setPRNID(HANDLE printer, const BYTE* prnId);
// The digest itself, for a given time and name.
void prnid_Digest(DWORD seconds, LPCWSTR name, BYTE* prnId);
