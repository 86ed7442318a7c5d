/*
 * Converts text between UTF-16 and a code page, either into new blocks or into buffers of the
 * caller. Each conversion first settles on a code page the system knows, then measures, and only
 * then writes. The allocating functions set their outputs only on success, and the caller frees
 * the block with GlobalFree.
 */
#include "core/util/codepage_util.h"

#include "core/util/codepage_chars.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <cstring>

UINT GetValidCodePage(UINT codePage) {
  if (codePage == CP_ACP) return GetACP();
  CPINFO info{};
  return GetCPInfo(codePage, &info) ? codePage : GetACP();
}

BOOL qvlib_WideCharToMultiByte(LPCWSTR text, LPSTR* converted, DWORD* length, UINT codePage) {
  if (text == nullptr || converted == nullptr || length == nullptr) return FALSE;
  const UINT page = GetValidCodePage(codePage);
  // Length -1 makes the measured size include the NUL, which is why the reported length is one
  // less.
  const int needed = WideCharToMultiByte(page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return FALSE;
  auto* out = static_cast<LPSTR>(GlobalAlloc(GPTR, static_cast<SIZE_T>(needed)));
  if (out == nullptr) return FALSE;
  WideCharToMultiByte(page, 0, text, -1, out, needed, nullptr, nullptr);
  *converted = out;
  *length = static_cast<DWORD>(needed - 1);
  return TRUE;
}

BOOL qvlib_MultiByteToWideChar(LPCSTR text, LPWSTR* converted, DWORD* length, UINT codePage) {
  if (text == nullptr || converted == nullptr || length == nullptr) return FALSE;
  const UINT page = GetValidCodePage(codePage);
  const int needed = MultiByteToWideChar(page, 0, text, -1, nullptr, 0);
  if (needed <= 0) return FALSE;
  // The measured size counts characters, so it is scaled to bytes for the allocation.
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, static_cast<SIZE_T>(needed) * sizeof(WCHAR)));
  if (out == nullptr) return FALSE;
  MultiByteToWideChar(page, 0, text, -1, out, needed);
  *converted = out;
  *length = static_cast<DWORD>(needed);
  return TRUE;
}

// The result is the character count of the whole text, even when the output was cut, so a caller
// can measure with outputChars 0 first.
INT CopyStr2WideChar(UINT codePage, LPWSTR output, LPCSTR text, INT outputChars) {
  if (text == nullptr) return 0;
  const UINT page = GetValidCodePage(codePage);
  const MultiByteCount count = codepage_CountChars(&IsDBCSLeadByteEx, page, text, outputChars);
  if (outputChars > 0 && output != nullptr) {
    // A byte length of 0 is an error to the system call, so an output with room for the NUL alone
    // skips it.
    const int written = count.fittingBytes == 0 ? 0
                                                : MultiByteToWideChar(page, 0, text, static_cast<int>(count.fittingBytes),
                                                                      output, outputChars - 1);
    output[written > 0 ? written : 0] = u'\0';
  }
  return count.characters;
}

INT copyWideCharStr2MultiByteStr(UINT codePage, LPCWSTR text, LPSTR output, INT outputBytes) {
  if (text == nullptr || outputBytes < 0) return 0;
  const UINT page = GetValidCodePage(codePage);
  const int needed = WideCharToMultiByte(page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  const INT count = needed > 0 ? needed - 1 : 0;
  // For "abc" this answers 4; a second call with 4 bytes converts and answers 3.
  if (outputBytes == 0) return count + 1;
  if (output == nullptr || outputBytes < count + 1) return 0;
  WideCharToMultiByte(page, 0, text, -1, output, count + 1, nullptr, nullptr);
  output[count] = '\0';
  return count;
}
