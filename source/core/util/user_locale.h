// The Windows user and the user's locale: user name, letter-size countries, paper-size groups and
// the user-interface language. Locale answers are read once per process and cached.
#pragma once

#include "platform/win/types.h"

// The user name (size: in, the buffer's characters; out, the name's characters with the NUL). The
// service account "System"/"SYSTEM" is replaced by the Winlogon default user name; "UnknownUser"
// when neither can be read. 0 without a buffer.
BOOL qvLib_GetUserName(LPWSTR buffer, LPDWORD size);

// 1 in a country that uses letter-size paper, 2 otherwise (and always 2 when the switch is 0).
WORD driver_get_letter_flag(DWORD capabilitySwitch);
// Paper-size group of the user's country (0 when not listed, 254 when the locale cannot be read);
// with a nonzero switch group 2 reads as 1 and group 3 as 0.
BYTE qvlib_GetPaperSizeGroupDefault(DWORD capabilitySwitch);
// 8K/16K default of the user's country (0 when not listed, 254 when the locale cannot be read).
BYTE qvlib_Get8K16KDefault();
// The user-interface language: the decimal number in string 5146 of the resource module.
BOOL qvLib_GetLANGID(WORD* id);

// Forgets the cached locale answers (a test changes the locale within one process).
void qvlib_ResetLocaleCaches();
