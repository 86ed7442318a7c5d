// Capability words of a device description: word 0 = printer-information item 26, word 1 =
// element 0 of item 39 (newer formats). A capability is a mask on word 0 (any value below
// 0xFFFF0000), or a number n as 0xFFFF0000 + n: n 0-31 bit n of word 0, n 32-63 bit n - 32 of
// word 1; higher numbers name no capability.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD kCapabilityNumberBase = 0xFFFF0000u;

BOOL qvLib_CheckCapability(const DWORD words[2], DWORD capability);
BOOL qvLib_IsSupportFuncWithVersion(DWORD version, DWORD required);
