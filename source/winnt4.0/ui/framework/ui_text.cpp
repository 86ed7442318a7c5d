/*
 * Measures, cuts, joins and extracts UTF-16 text in buffers that the caller owns, without
 * allocating. Two kinds of limit are in use: the cutting functions count bytes of the ANSI code
 * page, while uiCom_CutOutString and uiCom_StrCat_toMax count UTF-16 units including the
 * terminator. Both walks that can stop in mid-text step by CharUnits, which keeps surrogate pairs
 * whole.
 */
#include "framework/ui_text.h"

#include "platform/win/codepage.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

size_t Length(LPCWSTR text) {
  size_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

// The characters (1, or 2 for a surrogate pair) that start at text.
int CharUnits(LPCWSTR text) { return IsHighSurrogate(text[0]) && text[1] != u'\0' ? 2 : 1; }

// ANSI bytes of the character at text, or -1 when it cannot be converted.
int AnsiBytes(LPCWSTR text, int units) {
  // The null buffer makes the call return only the size needed. A pair is passed as one piece
  // because half of it is no character.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
  return bytes > 0 ? bytes : -1;
}

LPWSTR LastOf(LPWSTR text, WCHAR mark) {
  LPWSTR found = nullptr;
  for (LPWSTR p = text; *p != u'\0'; ++p) {
    if (*p == mark) found = p;
  }
  return found;
}

}  // namespace

SHORT uiCom_GetStringLength(LPCWSTR text) {
  if (text == nullptr || *text == u'\0') return 0;
  // A length of -1 makes the count include the terminator, which is taken off below.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  return static_cast<SHORT>(bytes > 0 ? bytes - 1 : 0);
}

BOOL uiCom_CutString(int byteLimit, LPWSTR text) {
  if (text == nullptr || byteLimit < 0) return FALSE;
  int used = 0;
  for (LPWSTR p = text; *p != u'\0';) {
    const int units = CharUnits(p);
    const int bytes = AnsiBytes(p, units);
    if (bytes < 0) return FALSE;
    // With a limit of 3 and two double-byte characters, the first brings used to 2 and the second
    // would make it 4, so the text ends after the first.
    if (used + bytes > byteLimit) {
      *p = u'\0';
      break;
    }
    used += bytes;
    p += units;
  }
  return TRUE;
}

void uiCom_CutParenthesis(LPWSTR text) {
  if (text == nullptr) return;
  if (LPWSTR open = LastOf(text, u'('); open != nullptr) *open = u'\0';
}

void local_CutParenthesis(LPWSTR text) {
  if (text == nullptr) return;
  LPWSTR open = LastOf(text, u'(');
  if (open == nullptr) return;
  *open = u'\0';
  const SHORT bytes = uiCom_GetStringLength(text);
  // A limit one byte below the current length removes exactly the last character, even a
  // double-byte one, since it no longer fits whole. "A4 (210)" becomes "A4 " and then "A4".
  if (bytes > 0) uiCom_CutString(bytes - 1, text);
}

BOOL uiCom_CutOutString(LPWSTR out, int outChars, int* length, LPCWSTR text, WCHAR open, WCHAR close) {
  if (out == nullptr || outChars < 1 || length == nullptr || text == nullptr) return FALSE;
  const size_t textLength = Length(text);
  if (textLength < 2) return FALSE;
  size_t first = 0;
  while (first < textLength && text[first] != open) ++first;
  if (first == textLength) return FALSE;
  // textLength stands for not found, as no character has that index.
  size_t last = textLength;
  for (size_t i = first + 1; i < textLength; ++i) {
    if (text[i] == close) last = i;
  }
  if (last == textLength) return FALSE;  // no closing mark after the opening one
  // For "a(b)c)" with parentheses as marks, first is 1 and last is 5, so the part is the 3
  // characters "b)c".
  const size_t partLength = last - first - 1;
  // A part that is too long is refused, not shortened, and out keeps its earlier content.
  if (partLength + 1 > static_cast<size_t>(outChars)) return FALSE;
  for (size_t i = 0; i < partLength; ++i) out[i] = text[first + 1 + i];
  out[partLength] = u'\0';
  *length = static_cast<int>(partLength);
  return TRUE;
}

BOOL uiCom_StrCat_toMax(LPWSTR text, LPCWSTR appended, int limit) {
  if (text == nullptr || appended == nullptr || limit < 1) return FALSE;
  size_t length = Length(text);
  for (LPCWSTR p = appended; *p != u'\0';) {
    const int units = CharUnits(p);
    // One place stays free for the terminator: with "abc" and a limit of 5, one more character
    // fits.
    if (length + units >= static_cast<size_t>(limit)) break;
    for (int i = 0; i < units; ++i) text[length++] = *p++;
  }
  text[length] = u'\0';
  return TRUE;
}

LPCWSTR uiCom_GetFileNamePointer(LPCWSTR path) {
  if (path == nullptr) return nullptr;
  LPCWSTR name = path;
  for (LPCWSTR p = path; *p != u'\0'; ++p) {
    // A path that ends in a backslash gives an empty name, not null.
    if (*p == u'\\') name = p + 1;
  }
  return name;
}
