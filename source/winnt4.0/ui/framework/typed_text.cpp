/*
 * Decides whether text typed into an edit control is acceptable. The marks from uiLoadTextMarks
 * are an input of the checks, so they must be loaded first. uiIsStr turns the text into ANSI
 * bytes, lets local_NumTypeSignCheck take out the sign and point when number rules apply, and
 * tests the rest against the class tables. Nothing is kept between calls.
 */
#include "framework/typed_text.h"

#include "framework/char_class.h"
#include "platform/res/resource.h"
#include "platform/win/codepage.h"

#include <string>

namespace {

std::string ToAnsi(LPCWSTR text) { return kvt::codepage::ToMultiByte(std::u16string_view(text)); }

// The ANSI form of a string resource, empty when missing.
std::string AnsiString(HMODULE module, UINT id) {
  WCHAR text[8] = {};
  if (LoadStringW(module, id, text, 8) <= 0) return {};
  return ToAnsi(text);
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

BOOL uiLoadTextMarks(HMODULE module, UiTextMarks* marks) {
  if (marks == nullptr) return FALSE;
  const std::string first = AnsiString(module, UI_STR_SIGN_FIRST);
  const std::string second = AnsiString(module, UI_STR_SIGN_SECOND);
  const std::string point = AnsiString(module, UI_STR_DECIMAL_POINT);
  const std::string space = AnsiString(module, UI_STR_WIDE_SPACE);
  if (first.empty() || second.empty() || point.empty()) return FALSE;
  marks->sign[0] = first[0];
  marks->sign[1] = second[0];
  marks->point = point[0];
  // Bytes 0x81 and 0x40 give 0x8140; the BYTE casts keep a negative char from spoiling the high
  // byte. A shorter string gives 0 and is not a failure.
  marks->wideSpace = space.size() >= 2 ? static_cast<WORD>(static_cast<BYTE>(space[0]) << 8 | static_cast<BYTE>(space[1])) : 0;
  return TRUE;
}

BOOL local_NumTypeSignCheck(DWORD flags, int decimalLimit, const UiTextMarks& marks, LPCSTR text, int* length,
                            LPSTR digits) {
  if (text == nullptr || length == nullptr || digits == nullptr || *length < 0) return FALSE;
  int from = 0;
  // With neither the signed nor the unsigned flag, a leading sign stays in the text as an ordinary
  // character.
  if ((flags & UI_EDIT_NUMBER) != 0 && *length > 0 && (text[0] == marks.sign[0] || text[0] == marks.sign[1])) {
    if ((flags & UI_EDIT_UNSIGNED) != 0) return FALSE;
    if ((flags & UI_EDIT_SIGNED) != 0) from = 1;
  }
  int kept = 0;
  int decimals = -1;  // -1 before the point
  // With the number, signed and decimal flags, "-12.50" starts at index 1, leaves "1250" with
  // length 4 and counts 2 decimals.
  for (int i = from; i < *length; ++i) {
    if ((flags & UI_EDIT_DECIMAL) != 0 && text[i] == marks.point) {
      if (decimals >= 0) return FALSE;
      decimals = 0;
      continue;
    }
    if (decimals >= 0) ++decimals;
    digits[kept++] = text[i];
  }
  digits[kept] = '\0';
  if ((flags & UI_EDIT_EMPTY_ALLOWED) == 0 && decimals > decimalLimit) return FALSE;
  *length = kept;
  return kept > 0;
}

BOOL uiIsStr(LPCWSTR text, const BYTE* allowed1, const BYTE* allowed2, const BYTE* forbidden1, const BYTE* forbidden2,
             DWORD flags, int decimalLimit, const UiTextMarks& marks) {
  if (text == nullptr) return FALSE;
  std::string ansi = ToAnsi(text);
  if (ansi.empty()) return (flags & UI_EDIT_EMPTY_ALLOWED) != 0;
  if ((flags & (UI_EDIT_NUMBER | UI_EDIT_DECIMAL)) != 0) {
    int length = static_cast<int>(ansi.size());
    std::string digits(ansi.size() + 1, '\0');
    if (!local_NumTypeSignCheck(flags, decimalLimit, marks, ansi.c_str(), &length, digits.data())) return FALSE;
    // The class tables below therefore see neither a skipped sign nor the point.
    ansi.assign(digits.c_str(), static_cast<size_t>(length));
  }
  // Counted in bytes to match ansi.size(): one double-byte and one plain space give 3 of 3, a
  // blank-only text.
  size_t blanks = 0;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto c = static_cast<BYTE>(ansi[i]);
    // A lead byte at the very end has no trail byte and is tested as a single-byte character.
    if (IsDBCSLeadByte(c) && i + 1 < ansi.size()) {
      const auto trail = static_cast<BYTE>(ansi[++i]);
      if (allowed2 != nullptr && !local_Is2ByteStr(c, trail, allowed2)) return FALSE;
      if (!local_Is2ByteNotInhibitStr(c, trail, forbidden2)) return FALSE;
      if (marks.wideSpace != 0 && (c << 8 | trail) == marks.wideSpace) blanks += 2;
      continue;
    }
    if (allowed1 != nullptr && !local_Is1ByteStr(c, allowed1)) return FALSE;
    if (!local_Is1ByteNotInhibitStr(c, forbidden1)) return FALSE;
    if (IsBlank(c)) ++blanks;
  }
  return (flags & UI_EDIT_NO_BLANK_ONLY) == 0 || blanks < ansi.size();
}
