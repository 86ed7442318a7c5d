// Number items read and written in the item's own stored type, whatever type the value came in:
// the bridge between values of the device description or the pre-configuration file and the records.
#pragma once

#include "platform/win/types.h"

// 1 with the item's value widened to 32 bits (signed types sign-extended); 0 when it cannot be read
// or is a string or font item.
BOOL cdm_ReadNumber(DWORD id, void* devmode, void* printerData, LONG* value);

// 1 when the value was written in the item's stored type and size; string and font items are refused.
BOOL cdm_WriteNumber(DWORD id, void* devmode, void* printerData, LONG value);
