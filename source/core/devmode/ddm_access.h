// Item access of the user-mode driver modules. They carry no item tables: they load the devmode-
// access library (kvtdma, named by string 32766 of the module) and reach every item through its
// dma_GetValue and dma_SetValue, bound by name on first use. Statuses are DdmStatus values; 16 also
// when kvtdma or the export is missing.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// Counts a user; the first one loads the library that string 32766 of the module names
// (core/util/driver_module_strings.h) from the driver directory, which resource_startToUse has
// recorded. 1 when kvtdma is loaded or the count was already in use, 0 otherwise.
BOOL ddm_AccessInit(HINSTANCE module);

// Uncounts a user; the last one frees kvtdma and forgets its functions.
void ddm_AccessEnd();

// Reads an item. Numbers come back zero-extended in *value; strings (type 6) and fonts (type 9) as
// the address of the item inside the caller's own record (devmode, its NONDEVDAT or the printer data).
WORD ddm_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, ULONG_PTR* value);

// Writes an item; for types 6 and 9 value points at a pointer to the data.
WORD ddm_SetValue(DWORD id, void* devmode, void* printerData, DWORD type, DWORD size, const void* value);

// The item's value, or 0 for any failure (a value of 0 looks the same). The expected type fixes the
// size the item must have: 4 bytes for types 1, 4, 5; 2 for 2, 3; 1 for 8; type 6 gives the string's
// address; other types give 0.
ULONG_PTR ctl_GetDDMValue(void* devmode, void* printerData, DWORD id, DWORD expectedType);

// Writes a value passed by value (for type 6: the address of the string) with the size its type
// gives; 0, or -1 for a null devmode. The write's own status is not passed on.
int ctl_SetDDMValue(void* devmode, void* printerData, DWORD id, DWORD type, ULONG_PTR value);
