// Code-page conversions of the driver: new copies in GlobalAlloc blocks that the caller frees,
// DBCS-aware counting and conversion into caller buffers.
#pragma once

#include "platform/win/types.h"

// The code page when the system knows it, else the ANSI code page; 0 (CP_ACP) gives its number.
UINT GetValidCodePage(UINT codePage);

// A new multibyte copy of text; length excludes the NUL. 0 on missing arguments or no memory.
BOOL qvlib_WideCharToMultiByte(LPCWSTR text, LPSTR* converted, DWORD* length, UINT codePage);
// A new UTF-16 copy of text; here length includes the NUL.
BOOL qvlib_MultiByteToWideChar(LPCSTR text, LPWSTR* converted, DWORD* length, UINT codePage);

// Counts the characters of multibyte text (a lead byte and its trail byte are one). With a positive
// outputChars converts them into output (cut to outputChars - 1 characters) and ends it with a NUL.
INT CopyStr2WideChar(UINT codePage, LPWSTR output, LPCSTR text, INT outputChars);
// Counts the bytes text needs in the code page. Size 0 answers that count + 1; a negative size, or
// a positive size without an output, answers 0; a size below count + 1 writes nothing and answers
// 0; otherwise converts, ends the output with a NUL and answers the count.
INT copyWideCharStr2MultiByteStr(UINT codePage, LPCWSTR text, LPSTR output, INT outputBytes);
// New copies sized by the functions above; null when out of memory.
LPSTR allocAndCopyWC2MB(UINT codePage, LPCWSTR text);
LPWSTR allocAndCopyMB2WC(UINT codePage, LPCSTR text, INT* characters);

INT qvLib_atoi(LPCWSTR text);
// Size of the GlobalAlloc block that pointer belongs to, 0 when it belongs to none.
SIZE_T qvLib_GetGlobalSize(LPCVOID pointer);
