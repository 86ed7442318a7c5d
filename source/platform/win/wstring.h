// String helpers on WCHAR (char16_t) and ANSI text, with the Windows contracts the driver relies on.
// Comparisons are ordinal after case folding; lstrcmp(i) answer -1, 0 or 1 like the Windows
// functions, and lstrcmpW puts a lower-case letter before its upper-case form where the texts
// otherwise agree, as the Windows word sort does.
#pragma once

#include "platform/win/types.h"

#include <cstdarg>

extern "C" {

int lstrlenW(LPCWSTR lpString);
int lstrlenA(LPCSTR lpString);
LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
// Copies at most iMaxLength - 1 characters and always ends the copy with a NUL.
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// Formats like the Windows wsprintf: %[-][#][0][width][.precision] with c C d i u x X s S and the
// size prefixes h and l (32-bit numbers either way). In the W forms %s and %c are wide and %S and
// %C ANSI; in the A forms the other way round; %hs/%hc are always ANSI, %ls/%lc always wide.
// At most 1024 characters with the NUL are written; the result is the count without the NUL.
int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);
int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
int wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);

}  // extern "C"

// The C runtime's wide-string functions for WCHAR text (wchar_t is 32-bit here).
size_t wcslen(const WCHAR* s);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
// Copies at most n characters and pads with NULs; no NUL is added when src has n or more.
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
// Leading blanks, a sign and decimal digits; 0 when there are none. Values wrap to 32 bits.
int _wtoi(const WCHAR* s);
LONG _wtol(const WCHAR* s);
