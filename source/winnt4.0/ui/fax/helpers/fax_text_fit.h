// Fitting texts into byte budgets of the ANSI code page: the device prints cover sheets and lists
// in fixed byte columns, a double-byte character counting two and never split.
#pragma once

#include "platform/win/types.h"

#include <string>

// 1 when the ANSI form of text takes at most m bytes (also when it cannot be converted); else 0,
// and out (outChars characters with the end) receives the text cut to at most m bytes at a
// character boundary.
BOOL uiStringMaxCheck(LPCWSTR text, int m, LPWSTR out, int outChars);

// The text up to its first carriage return fitted to a column of w bytes: a longer text keeps the
// whole characters that leave room for "..." and ends in dots at exactly w bytes; a shorter one is
// padded with spaces to w bytes when pad is set. An empty result when a conversion fails or out
// (outChars characters with the end) is too small.
BOOL uiAdrMakeString(LPCWSTR text, LPWSTR out, int outChars, int w, BOOL pad);

// Lays out ANSI text in lines of w bytes, wrapping anywhere but inside a double-byte character;
// carriage returns and line feeds are kept and take no column. true with the laid-out text (wraps
// as CR LF) when it takes at most n lines; false when it does not, or when the text itself is
// longer than 2n(w + 2) - 2 bytes.
bool uiEditLimitLayout(const std::string& text, int w, int n, std::string* laidOut);
