/*
 * Turns lists of hexadecimal numbers from string resources into byte tables and tests characters
 * against them. The strings are joined and then parsed twice by the same function, first to check
 * and count, then to fill the block. Each test walks its table in steps of its own entry size up
 * to a zero entry, so a table must be built for the kind of test that reads it. Without a table
 * the allowed tests refuse every character and the forbidden tests refuse none.
 */
#include "framework/char_class.h"

#include "platform/res/resource.h"
#include "platform/win/memory.h"

#include <string>
#include <string_view>

namespace {

// As long as the widest entry, so a test reading four bytes at the end stays inside the block.
constexpr int kEndBytes = 4;
constexpr int kClassTextChars = 256;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The texts of the strings, each followed by ",", as ASCII; false when one is missing or not ASCII.
bool JoinStrings(HMODULE module, const UINT* stringIds, std::string* joined) {
  for (const UINT* id = stringIds; *id != 0; ++id) {
    WCHAR text[kClassTextChars + 1] = {};
    if (LoadStringW(module, *id, text, kClassTextChars + 1) <= 0) return false;
    for (const WCHAR* p = text; *p != u'\0'; ++p) {
      if (*p > 0x7F) return false;
      joined->push_back(static_cast<char>(*p));
    }
    // Keeps the last number of one string apart from the first of the next: "30" and "39" become
    // "30,39,", and the parser accepts the final comma.
    joined->push_back(',');
  }
  return true;
}

// The four closing zero bytes of a table: an entry whose first bytes are all zero.
bool AtEnd(const BYTE* entry, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    if (entry[i] != 0) return false;
  }
  return true;
}

}  // namespace

int local_StrToLimitData(LPCSTR text, BYTE* out) {
  if (text == nullptr) return -1;
  int count = 0;
  const char* p = text;
  while (*p != '\0' && std::string_view(p) != ",") {
    while (Blank(*p)) ++p;
    unsigned value = 0;
    int digits = 0;
    for (int d = HexDigit(*p); d >= 0; d = HexDigit(*++p), ++digits) value = (value << 4 | static_cast<unsigned>(d)) & 0xFFFF;
    if (digits == 0) return -1;
    // Only the low byte is kept, so "8140" would store 0x40; a double-byte character has to be
    // listed as 81,40.
    if (out != nullptr) out[count] = static_cast<BYTE>(value);
    ++count;
    while (Blank(*p)) ++p;
    if (*p == '\0') break;
    if (*p != ',') return -1;
    ++p;
  }
  return count;
}

BYTE* local_GetCodeTable(HMODULE module, const UINT* stringIds, UiCharClassKind kind) {
  if (stringIds == nullptr) return nullptr;
  std::string joined;
  if (!JoinStrings(module, stringIds, &joined)) return nullptr;
  const int count = local_StrToLimitData(joined.c_str(), nullptr);
  // Two values make one allowed 1-byte range; three would leave half an entry and are refused.
  if (count < 0 || count % static_cast<int>(kind) != 0) return nullptr;
  auto* table = static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(count + kEndBytes)));
  if (table == nullptr) return nullptr;
  local_StrToLimitData(joined.c_str(), table);
  return table;
}

BOOL local_Is1ByteStr(BYTE c, const BYTE* table) {
  if (table == nullptr) return FALSE;
  for (const BYTE* e = table; !AtEnd(e, 2); e += 2) {
    if (c >= e[0] && c <= e[1]) return TRUE;
  }
  return FALSE;
}

BOOL local_Is2ByteStr(BYTE lead, BYTE trail, const BYTE* table) {
  if (table == nullptr) return FALSE;
  // Both bytes are compared as one number, so the range 0x8140 to 0x82FC also takes 0x81FF; the
  // trail byte has no limits of its own.
  const unsigned character = static_cast<unsigned>(lead << 8 | trail);
  for (const BYTE* e = table; !AtEnd(e, 4); e += 4) {
    const unsigned low = static_cast<unsigned>(e[0] << 8 | e[1]);
    const unsigned high = static_cast<unsigned>(e[2] << 8 | e[3]);
    if (character >= low && character <= high) return TRUE;
  }
  return FALSE;
}

BOOL local_Is1ByteNotInhibitStr(BYTE c, const BYTE* table) {
  if (table == nullptr) return TRUE;
  for (const BYTE* e = table; *e != 0; ++e) {
    if (c == *e) return FALSE;
  }
  return TRUE;
}

BOOL local_Is2ByteNotInhibitStr(BYTE lead, BYTE trail, const BYTE* table) {
  if (table == nullptr) return TRUE;
  for (const BYTE* e = table; !AtEnd(e, 2); e += 2) {
    if (e[0] == lead && e[1] == trail) return FALSE;
  }
  return TRUE;
}
