/*
 * Implements length, copy, comparison, search and number parsing for 16-bit text, with a few ANSI
 * counterparts. The lstr functions check for null pointers and then mostly hand over to the wcs
 * functions, which do not check. Comparisons that ignore case all go through
 * kvt::text::CompareNoCase, with Sign() reducing its answer to -1, 0 or 1. No state is kept
 * between calls, and the caller must provide enough room in each destination.
 */
#include "platform/win/wstring.h"

#include "platform/win/text_case.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// The Windows answer of a comparison: -1, 0 or 1.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The folded comparison decides first; only texts that differ in nothing but case reach the loop,
// where the first differing unit decides. For "a" against "A", 'a' is not its own upper-case form,
// so the answer is -1; swapped, it is 1. Indexing b by the size of a relies on fold-equal texts
// having equal length.
int CompareCaseLast(std::u16string_view a, std::u16string_view b) {
  const int folded = kvt::text::CompareNoCase(a, b);
  if (folded != 0) return Sign(folded);
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return kvt::text::ToUpper(a[i]) == a[i] ? 1 : -1;  // lower case first
  return 0;
}

// A null pointer compares as empty text, since a view cannot be built from null.
std::u16string_view View(LPCWSTR s) { return s == nullptr ? std::u16string_view() : std::u16string_view(s); }

// ANSI comparisons fold ASCII only: bytes of other characters have no case in a multibyte text.
std::u16string Latin(LPCSTR s) {
  std::u16string out;
  for (; s != nullptr && *s != '\0'; ++s) {
    const auto b = static_cast<unsigned char>(*s);
    out.push_back(b < 0x80 ? b : static_cast<char16_t>(0x100 + b));
  }
  return out;
}

}  // namespace

int lstrlenW(LPCWSTR lpString) { return lpString == nullptr ? 0 : static_cast<int>(wcslen(lpString)); }

int lstrlenA(LPCSTR lpString) { return lpString == nullptr ? 0 : static_cast<int>(std::strlen(lpString)); }

LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  return wcscpy(lpString1, lpString2);
}

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
  if (lpString1 == nullptr || lpString2 == nullptr || iMaxLength <= 0) return lpString1;
  int i = 0;
  // With iMaxLength 4, "abcdef" is stored as "abc" and a NUL; with 1, only the NUL is written.
  for (; i < iMaxLength - 1 && lpString2[i] != 0; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = 0;
  return lpString1;
}

LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  return wcscat(lpString1, lpString2);
}

int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) { return CompareCaseLast(View(lpString1), View(lpString2)); }

int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return Sign(kvt::text::CompareNoCase(View(lpString1), View(lpString2)));
}

int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) { return CompareCaseLast(Latin(lpString1), Latin(lpString2)); }

int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  return Sign(kvt::text::CompareNoCase(Latin(lpString1), Latin(lpString2)));
}

size_t wcslen(const WCHAR* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
  size_t i = 0;
  for (; src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
  wcscpy(dst + wcslen(dst), src);
  return dst;
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // The match is tested before the end, so searching for 0 finds the terminator instead of
    // returning null.
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

// The cast to const selects the overload above; without it this function would call itself without
// end.
WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return found;
  }
}

WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return Sign(kvt::text::CompareNoCase(a, b)); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  // Both views are measured up to their NUL before substr() shortens them, so both texts must be
  // terminated however small n is.
  std::u16string_view x(a), y(b);
  return Sign(kvt::text::CompareNoCase(x.substr(0, n), y.substr(0, n)));
}

LONG _wtol(const WCHAR* s) {
  if (s == nullptr) return 0;
  while (*s == u' ' || (*s >= u'\t' && *s <= u'\r')) ++s;
  const bool negative = *s == u'-';
  if (*s == u'-' || *s == u'+') ++s;
  // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
  uint32_t value = 0;
  for (; *s >= u'0' && *s <= u'9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - u'0');
  return static_cast<LONG>(negative ? 0u - value : value);
}

int _wtoi(const WCHAR* s) { return _wtol(s); }
