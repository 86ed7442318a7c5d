// Code pages and character conversion of the kernel build, over the engine's services.
#pragma once

#include "platform/win/types.h"

UINT MyGetACP();
BOOL IsDBCSCodePage(UINT codePage);
// Lead bytes: 932 0x81-0x9F and 0xE0-0xFC; other double-byte pages every byte with the high bit set.
BOOL MyIsDBCSLeadByteEx(UINT codePage, BYTE byte);

struct KmCharsetInfo {
  UINT charset;
  UINT codePage;
};
constexpr DWORD kTciSrcCharset = 1;
constexpr DWORD kTciSrcCodePage = 2;
// Mode 1 looks up a character set, mode 2 a code page; 0 when absent or for another mode.
BOOL MyTranslateCharsetInfo(UINT value, KmCharsetInfo* out, DWORD mode);

// ANSI text into UTF-16 in the current ANSI code page; answers the characters written.
INT MyMultiByteToUnicode(LPWSTR destination, INT capacity, LPCSTR text, INT bytes);
// Converts and ends with a NUL at the last place; capacity 0 or less means length + 1.
INT CopyStr2Unicode(LPWSTR destination, LPCSTR text, INT capacity);
// Copies at most capacity - 1 characters and fills the rest of the destination with zeros.
VOID CopyStringW(LPWSTR destination, LPCWSTR source, INT capacity);
