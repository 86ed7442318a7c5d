// Item shorthands of kvtrender over a devmode and its printer data, and what a reset hands from one
// devmode to the next.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// Writes a value given by address with the size its type has: 2 bytes for types 1-3, 4 for 4 and 5,
// 1 for 8, 0 for any other; for type 6 value points at the string pointer and the size is the
// string's own bytes. Answers the item-access status.
WORD CoreDDM_SetValue(void* devmode, void* printerData, DDMID id, DWORD type, const void* value);

// The item as 0 or nonzero (0 when it cannot be read).
BOOL DDMS_GetBool(void* devmode, void* printerData, DDMID id);
// The item's 16-bit value (0 when it cannot be read).
WORD DDMS_GetWord(void* devmode, void* printerData, DDMID id);
// The address of a string item inside the records; null when it cannot be read.
LPWSTR DDMS_GetPStr(void* devmode, void* printerData, DDMID id);
// Writes a 16-bit value (type 2, 2 bytes); the item-access status.
WORD DDMS_SetShort(void* devmode, void* printerData, DDMID id, SHORT value);

// 1 when the language version of the printer data (item 0x200D) is at least the feature's version.
BOOL Qf_IsSupportFunction(void* printerData, DWORD featureVersion);

// Copies the 3808-byte non-device part (bytes 1540-5347) of a long devmode.
void dmCopyNONDEVDAT(void* destination, const void* source);
// Copies the fax settings (items 0x178, 0x179, 0x17B-0x17D) and fax file paths (0x176, 0x177).
void copyFAXDATA(void* destination, const void* source);
