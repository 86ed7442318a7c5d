/*
 * Converts text between UTF-16 and byte code pages, with UTF-8 done by arithmetic and the other
 * pages through lookup tables. The two main functions check their arguments, resolve names such as
 * CP_ACP to a real page, and then run a decoder or encoder for the whole input. A null table
 * pointer selects UTF-8 once the page has been checked. The one piece of shared state is the ANSI
 * code page, which the OEM page follows. ToWide and ToMultiByte wrap the usual two calls, one for
 * the size and one for the text.
 */
#include "platform/win/codepage.h"

#include "platform/win/codepage_table.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using kvt::codepage::CodePageTable;
using kvt::codepage::kNoBytes;
using kvt::codepage::kNoChar;
using kvt::codepage::TableOf;

constexpr UINT kDefaultAnsiCodePage = 1252;
// Atomic because conversions on other threads may read it while SetAnsiCodePage or a reset changes
// it.
std::atomic<UINT> g_ansiCodePage{kDefaultAnsiCodePage};

// Page 932 serves as both ANSI and OEM page; other ANSI pages are paired with 437.
UINT OemOf(UINT ansi) { return ansi == 932 ? 932 : 437; }

UINT Resolve(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return GetACP();
    case CP_OEMCP:
      return GetOEMCP();
    default:
      return codePage;
  }
}

// The 0 it returns serves both as a failed length and as FALSE, so functions of either kind can
// return its result.
int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Where decoded characters go: counted only, or written into the caller's buffer as far as it
// reaches (the count goes on past its end), so that no decode needs a block of its own.
struct WideSink {
  char16_t* buffer;  // null: count only
  // Must be 0 when buffer is null, since push_back checks the room and not the pointer.
  size_t room;
  size_t count = 0;
  void push_back(char16_t ch) {
    if (count < room) buffer[count] = ch;
    ++count;
  }
};

// Decodes UTF-8; an invalid sequence becomes U+FFFD (its longest valid beginning is consumed).
bool DecodeUtf8(const BYTE* s, size_t n, bool strict, WideSink& out) {
  size_t i = 0;
  while (i < n) {
    const BYTE b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t need = 0;
    char32_t cp = 0;
    // Bounds for the first continuation byte. They are narrowed below for four lead bytes: E0 and
    // F0 to refuse overlong forms, ED to refuse surrogates (ED A0 80 would be U+D800), and F4 to
    // stop at U+10FFFF.
    BYTE lo = 0x80, hi = 0xBF;
    // Starts at C2 because C0 and C1 could just begin overlong forms. A byte that fits none of the
    // three ranges leaves need at 0 and counts as invalid by itself.
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    // Counts the lead byte and the continuation bytes accepted so far. A byte that doesn't fit
    // isn't consumed and starts the next sequence: E2 82 41 gives U+FFFD for the first two bytes
    // and then 'A'.
    size_t used = 1;
    bool valid = need != 0;
    for (size_t k = 0; valid && k < need; ++k) {
      if (i + used >= n) {
        valid = false;
        break;
      }
      const BYTE c = s[i + used];
      if (c < (k == 0 ? lo : 0x80) || c > (k == 0 ? hi : 0xBF)) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
      ++used;
    }
    i += used;
    if (!valid) {
      if (strict) return false;
      out.push_back(u'\uFFFD');
    } else if (cp >= 0x10000) {
      // Splits the value into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper bits
      // 0x3D give D83D and its lower ten bits 0x200 give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return true;
}

// Decodes a table code page; an undefined sequence becomes the page's default character.
bool DecodeTable(const CodePageTable& t, const BYTE* s, size_t n, bool strict, WideSink& out) {
  for (size_t i = 0; i < n;) {
    const BYTE b = s[i];
    char16_t ch = kNoChar;
    if (!t.lead[b]) {
      ch = t.single[b];
      ++i;
    } else if (i + 1 < n && t.Pair(b, s[i + 1]) != kNoChar) {
      ch = t.Pair(b, s[i + 1]);
      i += 2;
    } else {
      // A lead byte with a trail byte that names nothing takes the trail with it, unless the trail
      // cannot be one (a NUL or a plain ASCII control), which then stands on its own.
      i += (i + 1 < n && s[i + 1] >= 0x40) ? 2 : 1;
    }
    // Reached with kNoChar for an undefined single byte as well as for a bad pair, so both are
    // refused or replaced in the same way.
    if (ch == kNoChar) {
      if (strict) return false;
      ch = t.unicodeDefault;
    }
    out.push_back(ch);
  }
  return true;
}

void EncodeUtf8(const char16_t* s, size_t n, bool strict, bool& invalid, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins the pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step
      // of i skips the low half, which would otherwise be taken for an unpaired surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      invalid = true;
      // Leaves out incomplete; the caller sees invalid and drops the text.
      if (strict) return;
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Three bytes with 4, 6 and 6 bits: U+20AC splits into 2, 02 and 2C and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
}

// The bytes of the default character: the first character of the caller's text, else the page's.
std::string DefaultBytes(const CodePageTable& t, LPCSTR given) {
  if (given == nullptr) return std::string(1, static_cast<char>(t.defaultChar));
  const BYTE first = static_cast<BYTE>(given[0]);
  // A lead byte needs its trail byte to form one character, so both are taken. The check for NUL
  // keeps a lone lead byte from taking the terminator with it.
  if (t.lead[first] && given[1] != '\0') return std::string(given, 2);
  return std::string(1, given[0]);
}

// The character that a code page's bytes stand for when read back.
char16_t ReadBack(const CodePageTable& t, uint16_t code) {
  // Double-byte codes hold the lead byte in the upper half: 0x8140 is lead 81 and trail 40.
  return code > 0xFF ? t.Pair(static_cast<BYTE>(code >> 8), static_cast<BYTE>(code & 0xFF)) : t.single[code];
}

void EncodeTable(const CodePageTable& t, const char16_t* s, size_t n, bool roundTripOnly,
                 const std::string& defaultBytes, bool& usedDefault, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    // Looks up single UTF-16 units, so the two halves of a surrogate pair are treated as two
    // separate characters.
    const uint16_t code = t.bytes[s[i]];
    // With roundTripOnly, a character that the page merely approximates is refused too: its byte
    // reads back as a different character.
    if (code == kNoBytes || (roundTripOnly && ReadBack(t, code) != s[i])) {
      usedDefault = true;
      out += defaultBytes;
    } else if (code > 0xFF) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
}

size_t WideLength(LPCWSTR s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

void ResetAnsiCodePage() { g_ansiCodePage = kDefaultAnsiCodePage; }

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  // A length of 0 is an error, and -1 means text that ends in NUL. Input and output must not start
  // at the same address, because writing the output would overwrite bytes not yet read.
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return Fail(ERROR_INVALID_PARAMETER);
  const UINT page = Resolve(CodePage);
  const CodePageTable* table = page == CP_UTF8 ? nullptr : TableOf(page);
  if (page != CP_UTF8 && table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD allowed = page == CP_UTF8 ? MB_ERR_INVALID_CHARS
                                        : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if ((dwFlags & ~allowed) != 0 || ((dwFlags & MB_PRECOMPOSED) && (dwFlags & MB_COMPOSITE)))
    return Fail(ERROR_INVALID_FLAGS);

  // With -1 the terminator is part of the text, so "abc" gives 4 characters and the output is
  // terminated. With an explicit length of 3 it gives 3, and no NUL is added.
  const size_t size = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const auto* bytes = reinterpret_cast<const BYTE*>(lpMultiByteStr);
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  auto decode = [&](WideSink& out) {
    return table == nullptr ? DecodeUtf8(bytes, size, strict, out) : DecodeTable(*table, bytes, size, strict, out);
  };
  // Invalid input leaves the caller's buffer untouched: with strict decoding it is checked first.
  WideSink counted{nullptr, 0};
  // The counting pass runs for a size query or for strict decoding. Without strict neither decoder
  // can fail, which is why the result of the later decode call needs no check.
  if ((cchWideChar == 0 || strict) && !decode(counted)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (cchWideChar == 0) return static_cast<int>(counted.count);
  WideSink out{lpWideCharStr, static_cast<size_t>(cchWideChar)};
  decode(out);
  // A short buffer has been filled to its end by now, but the call still fails and returns 0
  // instead of the length needed.
  if (out.count > out.room) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(out.count);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && lpMultiByteStr == nullptr) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return Fail(ERROR_INVALID_PARAMETER);
  const UINT page = Resolve(CodePage);
  const CodePageTable* table = page == CP_UTF8 ? nullptr : TableOf(page);
  if (page != CP_UTF8 && table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (page == CP_UTF8) {
    if ((dwFlags & ~WC_ERR_INVALID_CHARS) != 0) return Fail(ERROR_INVALID_FLAGS);
    // UTF-8 has no use for a default character, so asking for one, or asking whether one was used,
    // is an error.
    if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) return Fail(ERROR_INVALID_PARAMETER);
  } else if ((dwFlags & ~(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS)) != 0) {
    return Fail(ERROR_INVALID_FLAGS);
  }

  const size_t size = cchWideChar == -1 ? WideLength(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  std::string out;
  bool flagged = false;
  if (table == nullptr) {
    const bool strict = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
    EncodeUtf8(lpWideCharStr, size, strict, flagged, out);
    if (strict && flagged) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    EncodeTable(*table, lpWideCharStr, size, (dwFlags & WC_NO_BEST_FIT_CHARS) != 0, DefaultBytes(*table, lpDefaultChar),
                flagged, out);
    // Set before the size checks, so the caller learns of replaced characters even from a size
    // query or when the buffer is too small.
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = flagged ? TRUE : FALSE;
  }
  if (cbMultiByte == 0) return static_cast<int>(out.size());
  size_t fit = out.size() < static_cast<size_t>(cbMultiByte) ? out.size() : static_cast<size_t>(cbMultiByte);
  // Copies what fits even if the call then fails, and the cut may fall inside a multi-byte
  // character: with room for 2, the bytes E2 82 AC leave E2 82 behind.
  std::memcpy(lpMultiByteStr, out.data(), fit);
  if (out.size() > static_cast<size_t>(cbMultiByte)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(out.size());
}

UINT GetACP() { return g_ansiCodePage.load(); }

UINT GetOEMCP() { return OemOf(GetACP()); }

BOOL IsValidCodePage(UINT CodePage) { return CodePage == CP_UTF8 || TableOf(CodePage) != nullptr ? TRUE : FALSE; }

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  if (lpCPInfo == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const UINT page = Resolve(CodePage);
  *lpCPInfo = CPINFO{};
  lpCPInfo->DefaultChar[0] = '?';
  // UTF-8 has no table, so it is answered here, with LeadByte left at the zeros set above.
  if (page == CP_UTF8) {
    lpCPInfo->MaxCharSize = 4;
    return TRUE;
  }
  const CodePageTable* table = TableOf(page);
  if (table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  lpCPInfo->MaxCharSize = table->doubleByte ? 2 : 1;
  lpCPInfo->DefaultChar[0] = table->defaultChar;
  for (size_t i = 0; i < MAX_LEADBYTES; ++i) lpCPInfo->LeadByte[i] = table->leadRanges[i];
  return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  const UINT page = Resolve(CodePage);
  const CodePageTable* table = page == CP_UTF8 ? nullptr : TableOf(page);
  if (table == nullptr) {
    // UTF-8 answers FALSE without an error, because its multi-byte sequences aren't lead and trail
    // pairs. An unknown page gives FALSE as well, but sets the last error.
    if (page != CP_UTF8) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return table->lead[TestChar] ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

namespace kvt::test {

// Accepts 1252 and 932; another page answers false and changes nothing. The first accepted call
// registers the reset to the default page, and call_once keeps that to one registration.
bool SetAnsiCodePage(UINT codePage) {
  if (codePage != 1252 && codePage != 932) return false;
  static std::once_flag registered;
  std::call_once(registered, [] { kvt::sandbox::OnReset(ResetAnsiCodePage); });
  g_ansiCodePage = codePage;
  return true;
}

}  // namespace kvt::test

namespace kvt::codepage {

std::u16string ToWide(std::string_view text, UINT codePage) {
  // Empty text returns early because the conversion treats a length of 0 as an error and would
  // change the last error.
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A failed size query gives an empty string. The explicit length keeps a terminator out of n, so
  // the string holds just the text.
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string ToMultiByte(std::u16string_view text, UINT codePage) {
  if (text.empty()) return {};
  // With flags of 0 and no default given, unpaired surrogates become U+FFFD in UTF-8, and
  // characters that a table page lacks become that page's own default character.
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace kvt::codepage
