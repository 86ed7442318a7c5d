// Code pages: conversions between UTF-16 and the multibyte code pages, and the DBCS lead-byte tests.
// Supported: CP_ACP, CP_OEMCP, CP_THREAD_ACP, CP_UTF8, 1252, 932 and 437. The ANSI code page is 1252
// unless a test sets another; the OEM code page follows it (437 beside 1252, 932 beside 932).
#pragma once

#include "platform/win/types.h"

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

// Never stored or sent: the natural layout of the Windows record.
struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
};
using LPCPINFO = CPINFO*;
static_assert(sizeof(CPINFO) == 20);

extern "C" {

// Converts multibyte text to UTF-16. cbMultiByte -1 takes the text up to and with its NUL;
// cchWideChar 0 asks for the size needed. 0 on failure (GetLastError tells why).
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);

// Converts UTF-16 text to a multibyte code page. Characters the code page lacks become the default
// character (lpDefaultChar's first character, else the code page's own) and set *lpUsedDefaultChar.
// Best fit is limited to the one-way mappings iconv knows (in 932: U+00A5 to 0x5C, U+2014 to 0x815C
// and the like; none in 1252); WC_NO_BEST_FIT_CHARS keeps only characters that read back unchanged.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

UINT GetACP();
UINT GetOEMCP();
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL IsValidCodePage(UINT CodePage);

// TRUE when the byte starts a two-byte character in the ANSI code page (or the given one).
BOOL IsDBCSLeadByte(BYTE TestChar);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

}  // extern "C"

namespace kvt::codepage {

// Conversions for the platform's own "A" entry points: undefined input becomes the code page's
// default character, never a failure.
std::u16string ToWide(std::string_view text, UINT codePage = CP_ACP);
std::string ToMultiByte(std::u16string_view text, UINT codePage = CP_ACP);

}  // namespace kvt::codepage

namespace kvt::test {

// Makes 1252 or 932 the ANSI code page of this process; answers false for an unsupported page.
// A new sandbox root brings the default (1252) back.
bool SetAnsiCodePage(UINT codePage);

}  // namespace kvt::test
