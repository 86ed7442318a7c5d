// Text as the pages measure and cut it: lengths in bytes of the ANSI code page (double-byte
// characters count two, as the device and several stored fields count them), cutting without
// splitting a character, bounded appends and the part between two marks.
#pragma once

#include "platform/win/types.h"

// The text's length in ANSI bytes; 0 for null.
SHORT uiCom_GetStringLength(LPCWSTR text);
// Shortens text in place so that its ANSI form has at most byteLimit bytes, never splitting a
// character; 1, or 0 for a null text, a negative limit or a failed conversion.
BOOL uiCom_CutString(int byteLimit, LPWSTR text);
// Cuts text at its last "(".
void uiCom_CutParenthesis(LPWSTR text);
// The same, and when that shortened the text also drops the character before the "(".
void local_CutParenthesis(LPWSTR text);
// The part of text between the first `open` and the last `close` after it into out (outChars
// characters with the end), its length in *length; an empty part when `open` is followed only by
// `close`. 0 when text is shorter than two characters, has no `open`, no `close` after it, or the part
// does not fit out.
BOOL uiCom_CutOutString(LPWSTR out, int outChars, int* length, LPCWSTR text, WCHAR open, WCHAR close);
// Appends as much of `appended` to text (a buffer of `limit` characters) as keeps the result shorter
// than limit, never splitting a surrogate pair; 0 for null texts or a limit below 1, else 1.
BOOL uiCom_StrCat_toMax(LPWSTR text, LPCWSTR appended, int limit);
// The part of path after its last backslash, or the whole path.
LPCWSTR uiCom_GetFileNamePointer(LPCWSTR path);
