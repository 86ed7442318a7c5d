// The engine's code-page services: conversions between UTF-16 and the system ANSI code page.
#pragma once

#include "platform/win/types.h"

// Converts at most `unicodeBytes` bytes of UTF-16 into at most `maxBytes` bytes; *bytesWritten is
// what was stored (it may cut a string that does not fit).
VOID EngUnicodeToMultiByteN(PCHAR multiByte, ULONG maxBytes, PULONG bytesWritten, PWSTR unicode, ULONG unicodeBytes);
VOID EngMultiByteToUnicodeN(PWSTR unicode, ULONG maxBytes, PULONG bytesWritten, PCHAR multiByte, ULONG multiByteBytes);
VOID EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage);
