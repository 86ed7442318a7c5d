// Effective values: an item that the current colour or colour-management setting makes meaningless
// reads as zero (a null address for a string). Every reader that acts on colour settings uses these.
#pragma once

#include "platform/win/types.h"

inline constexpr WORD kCoreDdmError = 3;

// 0 with the effective value (as ddm_GetValue delivers it), or 3 for a null out-argument, a failing
// read of the item or of an item that decides its availability.
WORD CoreDDM_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, ULONG_PTR* value);

// The effective value of a number item, or 0xFFFFFFFF when CoreDDM_GetValue fails. A string or font
// item, whose value is an address, gives 0 when unavailable and 0xFFFFFFFF otherwise: read those with
// CoreDDM_GetValue. The type argument is not used.
DWORD CoreDDM_GetValueEx(void* devmode, void* printerData, DWORD id, DWORD type);
