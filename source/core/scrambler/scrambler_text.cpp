// Scrambling of UTF-16 setting texts through the ANSI code page.
#include "core/scrambler/scrambler.h"

#include "platform/win/win32.h"

namespace {

// A new zeroed ANSI copy of text; *bytes without the terminator. Null on failure.
char* ToAnsi(LPCWSTR text, INT* bytes) {
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return nullptr;
  char* ansi = static_cast<char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(needed)));
  if (ansi == nullptr) return nullptr;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, needed, nullptr, nullptr) != needed) {
    GlobalFree(ansi);
    return nullptr;
  }
  *bytes = needed - 1;
  return ansi;
}

// A new UTF-16 copy of NUL-ended ANSI text, or null.
LPWSTR ToWide(const char* ansi) {
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (chars <= 0) return nullptr;
  LPWSTR wide = static_cast<LPWSTR>(GlobalAlloc(GPTR, static_cast<SIZE_T>(chars) * sizeof(WCHAR)));
  if (wide == nullptr) return nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, chars) != chars) {
    GlobalFree(wide);
    return nullptr;
  }
  return wide;
}

void FreeWiped(void* block, SIZE_T bytes) {
  volatile BYTE* p = static_cast<volatile BYTE*>(block);
  for (SIZE_T i = 0; i < bytes; ++i) p[i] = 0;
  GlobalFree(block);
}

}  // namespace

BOOL qvlib_EncodeOrDecodeData(int mode, LPCWSTR text, LPWSTR* result) {
  if (text == nullptr || result == nullptr || text[0] == u'\0') return FALSE;
  INT length = 0;
  char* ansi = ToAnsi(text, &length);
  if (ansi == nullptr || length <= 0) {
    if (ansi != nullptr) GlobalFree(ansi);
    return FALSE;
  }
  const bool encode = mode == 1;
  const INT size = encode ? VLXEncryptAndBinToB64BuffSize(length) : VLXB64ToBinAndEncryptBuffSize(length);
  // The decoder may yield up to three bytes per started group of four characters.
  const INT allocated = encode ? size : (length + 3) / 4 * 3 + 1;
  BYTE* converted = size > 0 ? static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(allocated))) : nullptr;
  BOOL ok = FALSE;
  if (converted != nullptr) {
    INT outLength = 0;
    const INT r = encode ? VLXEncryptAndBinToB64(reinterpret_cast<BYTE*>(ansi), length,
                                                 reinterpret_cast<char*>(converted), &outLength, allocated - 1)
                         : VLXB64ToBinAndEncrypt(ansi, length, converted, &outLength, allocated - 1);
    if (r == kVlxOk) {
      *result = ToWide(reinterpret_cast<char*>(converted));
      ok = *result != nullptr;
    }
    FreeWiped(converted, static_cast<SIZE_T>(allocated));
  }
  FreeWiped(ansi, static_cast<SIZE_T>(length) + 1);
  return ok;
}
