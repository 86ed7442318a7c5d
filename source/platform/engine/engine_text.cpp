// Engine code-page services over the platform's code pages (the active ANSI code page).
#include "platform/engine/engine_text.h"

#include <cstring>
#include <string>

#include "platform/win/codepage.h"

// The length is in bytes, so an odd last byte is ignored. No terminator is added, and the cut at
// maxBytes may fall inside a multi-byte character. With either buffer null the count reported is
// 0.
VOID EngUnicodeToMultiByteN(PCHAR multiByte, ULONG maxBytes, PULONG bytesWritten, PWSTR unicode, ULONG unicodeBytes) {
  ULONG stored = 0;
  if (multiByte != nullptr && unicode != nullptr) {
    const std::string text = kvt::codepage::ToMultiByte(std::u16string_view(unicode, unicodeBytes / sizeof(WCHAR)));
    stored = static_cast<ULONG>(text.size() < maxBytes ? text.size() : maxBytes);
    std::memcpy(multiByte, text.data(), stored);
  }
  if (bytesWritten != nullptr) *bytesWritten = stored;
}

VOID EngMultiByteToUnicodeN(PWSTR unicode, ULONG maxBytes, PULONG bytesWritten, PCHAR multiByte, ULONG multiByteBytes) {
  ULONG stored = 0;
  if (unicode != nullptr && multiByte != nullptr) {
    const std::u16string text = kvt::codepage::ToWide(std::string_view(multiByte, multiByteBytes));
    const ULONG bytes = static_cast<ULONG>(text.size() * sizeof(WCHAR));
    // Clearing the low bit keeps half a UTF-16 unit from being stored: three units need 6 bytes,
    // and with room for 5 only 4 are written. A surrogate pair can still be split.
    stored = (bytes < maxBytes ? bytes : maxBytes) & ~1u;
    std::memcpy(unicode, text.data(), stored);
  }
  if (bytesWritten != nullptr) *bytesWritten = stored;
}

VOID EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage) {
  if (oemCodePage != nullptr) *oemCodePage = static_cast<USHORT>(GetOEMCP());
  if (ansiCodePage != nullptr) *ansiCodePage = static_cast<USHORT>(GetACP());
}
