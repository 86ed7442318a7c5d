// Checks of typed text: number rules (sign, decimal point, decimals) and the character classes an
// edit control allows and forbids, measured in the ANSI code page.
#pragma once

#include "platform/win/types.h"

// Edit flags that the checks read.
inline constexpr DWORD UI_EDIT_NUMBER = 0x1;
inline constexpr DWORD UI_EDIT_SIGNED = 0x10;
inline constexpr DWORD UI_EDIT_UNSIGNED = 0x20;
inline constexpr DWORD UI_EDIT_DECIMAL = 0x40;
inline constexpr DWORD UI_EDIT_NO_BLANK_ONLY = 0x100;
inline constexpr DWORD UI_EDIT_EMPTY_ALLOWED = 0x200;

// The characters the checks know from the resource module: the two sign characters (strings 9239
// and 9240), the decimal point (9241) and the double-byte space (9236, lead << 8 | trail; 0 none),
// all in the ANSI code page.
struct UiTextMarks {
  char sign[2];
  char point;
  WORD wideSpace;
};
inline constexpr UINT UI_STR_SIGN_FIRST = 9239;
inline constexpr UINT UI_STR_SIGN_SECOND = 9240;
inline constexpr UINT UI_STR_DECIMAL_POINT = 9241;
inline constexpr UINT UI_STR_WIDE_SPACE = 9236;

// 1 with the marks of module; 0 when one of the strings is missing or empty.
BOOL uiLoadTextMarks(HMODULE module, UiTextMarks* marks);

// Number rules on an ANSI text of *length bytes: a leading sign is skipped with UI_EDIT_SIGNED and
// refused with UI_EDIT_UNSIGNED; with UI_EDIT_DECIMAL a second point is refused and, without
// UI_EDIT_EMPTY_ALLOWED, more decimals than decimalLimit; the point is dropped. The rest goes to
// digits (a buffer of at least *length + 1 bytes) and its length to *length. 1 when a character is left.
BOOL local_NumTypeSignCheck(DWORD flags, int decimalLimit, const UiTextMarks& marks, LPCSTR text, int* length,
                            LPSTR digits);

// 1 when text is valid for an edit control: the number rules with UI_EDIT_NUMBER or UI_EDIT_DECIMAL,
// then every character in the allowed classes (when given) and not in the forbidden ones; an empty
// text only with UI_EDIT_EMPTY_ALLOWED, a text of spaces only not with UI_EDIT_NO_BLANK_ONLY.
BOOL uiIsStr(LPCWSTR text, const BYTE* allowed1, const BYTE* allowed2, const BYTE* forbidden1, const BYTE* forbidden2,
             DWORD flags, int decimalLimit, const UiTextMarks& marks);
