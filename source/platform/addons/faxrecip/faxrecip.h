// The fax recipient dialog library as the send page binds it by name: one export,
// FaxRecipShowDialog, that shows an address book and gives back a recipient list.
//
// The stand-in plays a user from a script in the sandbox registry under HKLM kFaxrecipTestKey, read
// at every call, and records there what it was handed:
// - script: "result" (REG_DWORD, the answer; 0 when missing), "records" (REG_BINARY, written over
//   the caller's buffer from its start, cut to maxCount records), "count" (REG_DWORD, written into
//   the count; left alone when missing), "count bytes" (REG_DWORD 2: only the count's low 16 bits
//   are written, as a library with a 16-bit count does); each value may also be given for one call
//   alone, named "call <n> <name>" ("call 2 result"), calls counted from 1: the n-th call takes
//   those of its own and the unnumbered ones for the rest;
// - records: "got info" (the 787-byte block), "got flags", "got line" (22 bytes), "got max",
//   "got count", "got records" (the first count records as handed), "got owner" and "got reserved"
//   (1 for a non-null pointer), "calls" (REG_DWORD, counted).
// The faxrecip_noexport build is the same library without the export.
#pragma once

#include "platform/win/types.h"

inline constexpr char kFaxrecipTestKey[] = "SOFTWARE\\KvtTest\\Faxrecip";
inline constexpr DWORD kFaxrecipInfoBytes = 787;
inline constexpr DWORD kFaxrecipLineBytes = 22;
inline constexpr DWORD kFaxrecipRecordBytes = 378;
