// The job-owner string library's exports. Texts are ANSI; size is in/out: the buffer size on input,
// the bytes needed (with the NUL) on output. Non-zero for success.
#pragma once

#include "platform/win/types.h"

#define KVT_JOBOWN_API extern "C" __attribute__((visibility("default")))

KVT_JOBOWN_API BOOL WQGetZOLTStringOfNup(WORD code, char* text, DWORD* size, DWORD* extra);
KVT_JOBOWN_API BOOL WQGetZOLTStringOfHostAddress(char* text, DWORD* size, DWORD* extra);
KVT_JOBOWN_API BOOL WQGetZOLTStringOfJobOwnerFromInputA(WORD jobKind, const char* owner, WORD nup, WORD binFlag,
                                                        char* text, DWORD* size, DWORD* extra);
KVT_JOBOWN_API BOOL WQGetZOLTStringOfJobOwnerStringFromUserHostName(WORD jobKind, WORD nup, WORD binFlag, char* text,
                                                                    DWORD* size, DWORD* extra);
KVT_JOBOWN_API BOOL WQGetZOLTStringOfHostNameEx(WORD kind, char* text, DWORD* size, DWORD reserved, DWORD* extra);

// Test surface: the named export refuses (answers 0) until called again with null; the host address
// it reports.
KVT_JOBOWN_API void kvtjobown_SetRefusing(const char* function);
KVT_JOBOWN_API void kvtjobown_SetHostAddress(const char* address);
