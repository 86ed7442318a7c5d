// Code pages of the kernel build.
#include "core/kernel/services/km_codepage.h"

#include <cstring>

#include "platform/engine/engine_text.h"

namespace {

// Asks the engine for the current ANSI code page, tells double-byte pages and their lead bytes
// apart, looks up character sets in this table, and converts ANSI text to UTF-16. Conversion runs
// from CopyStr2Unicode through MyMultiByteToUnicode to the engine. Callers count the destination
// in characters, while the engine counts it in bytes.
constexpr KmCharsetInfo kCharsets[] = {{0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},
                                       {136, 950},  {177, 1255}, {178, 1256}, {161, 1253}, {162, 1254},
                                       {186, 1257}, {238, 1250}, {204, 1251}, {222, 874}};

}  // namespace

UINT MyGetACP() {
  USHORT oem = 0;
  USHORT ansi = 0;
  EngGetCurrentCodePage(&oem, &ansi);
  return ansi;
}

BOOL IsDBCSCodePage(UINT codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

BOOL MyIsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  if (!IsDBCSCodePage(codePage)) return FALSE;
  // In 932 the bytes 0xA1-0xDF are single-byte katakana, so the plain high-bit test would wrongly
  // join 0xB1 to the byte after it.
  if (codePage == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return (byte & 0x80) != 0;
}

BOOL MyTranslateCharsetInfo(UINT value, KmCharsetInfo* out, DWORD mode) {
  if (out == nullptr || (mode != kTciSrcCharset && mode != kTciSrcCodePage)) return FALSE;
  for (const KmCharsetInfo& row : kCharsets) {
    // Either column can be the key: mode 1 with 128 and mode 2 with 932 both give the row {128,
    // 932}.
    if ((mode == kTciSrcCharset ? row.charset : row.codePage) == value) {
      *out = row;
      return TRUE;
    }
  }
  return FALSE;
}

INT MyMultiByteToUnicode(LPWSTR destination, INT capacity, LPCSTR text, INT bytes) {
  if (destination == nullptr || text == nullptr || capacity <= 0 || bytes <= 0) return 0;
  ULONG written = 0;
  EngMultiByteToUnicodeN(destination, static_cast<ULONG>(capacity) * sizeof(WCHAR), &written, const_cast<PCHAR>(text),
                         static_cast<ULONG>(bytes));
  return static_cast<INT>(written / sizeof(WCHAR));
}

INT CopyStr2Unicode(LPWSTR destination, LPCSTR text, INT capacity) {
  if (destination == nullptr || text == nullptr) return 0;
  const INT length = static_cast<INT>(std::strlen(text));
  if (capacity <= 0) capacity = length + 1;
  // One place is held back for the NUL: 5 bytes of text with capacity 0 get capacity 6 and at most
  // 5 characters. With capacity 1 nothing is converted and only the NUL is written.
  const INT n = MyMultiByteToUnicode(destination, capacity - 1, text, length);
  destination[n] = 0;
  return n;
}

VOID CopyStringW(LPWSTR destination, LPCWSTR source, INT capacity) {
  if (destination == nullptr || capacity <= 0) return;
  INT i = 0;
  for (; source != nullptr && i < capacity - 1 && source[i] != 0; ++i) destination[i] = source[i];
  for (; i < capacity; ++i) destination[i] = 0;
}
