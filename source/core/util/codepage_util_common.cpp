// The parts of codepage_util.h that the user-mode and kernel builds share: they rest on the
// conversions each build brings (codepage_util.cpp, or the kernel seam that replaces it).
#include "core/util/codepage_util.h"

#include "platform/win/memory.h"
#include "platform/win/wstring.h"

LPSTR allocAndCopyWC2MB(UINT codePage, LPCWSTR text) {
  const INT size = copyWideCharStr2MultiByteStr(codePage, text, nullptr, 0);
  if (size <= 0) return nullptr;
  auto* out = static_cast<LPSTR>(GlobalAlloc(GPTR, static_cast<SIZE_T>(size)));
  if (out != nullptr) copyWideCharStr2MultiByteStr(codePage, text, out, size);
  return out;
}

LPWSTR allocAndCopyMB2WC(UINT codePage, LPCSTR text, INT* characters) {
  if (text == nullptr) return nullptr;
  const INT count = CopyStr2WideChar(codePage, nullptr, text, 0);
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (static_cast<SIZE_T>(count) + 1) * sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  CopyStr2WideChar(codePage, out, text, count + 1);
  if (characters != nullptr) *characters = count;
  return out;
}

INT qvLib_atoi(LPCWSTR text) { return text == nullptr ? 0 : _wtoi(text); }

SIZE_T qvLib_GetGlobalSize(LPCVOID pointer) {
  if (pointer == nullptr) return 0;
  HGLOBAL block = GlobalHandle(pointer);
  return block == nullptr ? 0 : GlobalSize(block);
}
