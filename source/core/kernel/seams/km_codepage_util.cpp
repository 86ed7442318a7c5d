// Code-page conversions of the kernel build: every conversion goes through the engine in the current
// ANSI code page, whatever code page is asked for. Blocks handed out stay GlobalAlloc blocks, because
// the core's callers free them with GlobalFree.
#include <cstring>
#include <vector>

#include "core/kernel/services/km_codepage.h"
#include "core/util/codepage_chars.h"
#include "core/util/codepage_util.h"
#include "platform/engine/engine_text.h"
#include "platform/win/memory.h"

namespace {

// An ANSI character takes at most two bytes for each UTF-16 unit.
constexpr size_t kMaxBytesPerUnit = 2;

// The text in the ANSI code page, without its NUL.
std::vector<char> ToAnsi(LPCWSTR text) {
  size_t units = 0;
  while (text[units] != u'\0') ++units;
  std::vector<char> out(units * kMaxBytesPerUnit);
  ULONG written = 0;
  if (units > 0) {
    EngUnicodeToMultiByteN(out.data(), static_cast<ULONG>(out.size()), &written, const_cast<PWSTR>(text),
                           static_cast<ULONG>(units * sizeof(WCHAR)));
  }
  out.resize(written);
  return out;
}

}  // namespace

UINT GetValidCodePage(UINT) { return MyGetACP(); }

BOOL qvlib_WideCharToMultiByte(LPCWSTR text, LPSTR* converted, DWORD* length, UINT) {
  if (text == nullptr || converted == nullptr || length == nullptr) return FALSE;
  const std::vector<char> ansi = ToAnsi(text);
  auto* out = static_cast<LPSTR>(GlobalAlloc(GPTR, ansi.size() + 1));
  if (out == nullptr) return FALSE;
  if (!ansi.empty()) std::memcpy(out, ansi.data(), ansi.size());
  *converted = out;
  *length = static_cast<DWORD>(ansi.size());
  return TRUE;
}

BOOL qvlib_MultiByteToWideChar(LPCSTR text, LPWSTR* converted, DWORD* length, UINT codePage) {
  if (text == nullptr || converted == nullptr || length == nullptr) return FALSE;
  INT characters = 0;
  LPWSTR out = allocAndCopyMB2WC(codePage, text, &characters);
  if (out == nullptr) return FALSE;
  *converted = out;
  *length = static_cast<DWORD>(characters + 1);
  return TRUE;
}

INT CopyStr2WideChar(UINT, LPWSTR output, LPCSTR text, INT outputChars) {
  if (text == nullptr) return 0;
  const UINT page = MyGetACP();
  const MultiByteCount count = codepage_CountChars(&MyIsDBCSLeadByteEx, page, text, outputChars);
  if (outputChars > 0 && output != nullptr) {
    const INT written = count.fittingBytes == 0
                            ? 0
                            : MyMultiByteToUnicode(output, outputChars - 1, text, static_cast<INT>(count.fittingBytes));
    output[written > 0 ? written : 0] = u'\0';
  }
  return count.characters;
}

INT copyWideCharStr2MultiByteStr(UINT, LPCWSTR text, LPSTR output, INT outputBytes) {
  if (text == nullptr || outputBytes < 0) return 0;
  const std::vector<char> ansi = ToAnsi(text);
  const INT count = static_cast<INT>(ansi.size());
  if (outputBytes == 0) return count + 1;
  if (output == nullptr || outputBytes < count + 1) return 0;
  if (count > 0) std::memcpy(output, ansi.data(), ansi.size());
  output[count] = '\0';
  return count;
}
