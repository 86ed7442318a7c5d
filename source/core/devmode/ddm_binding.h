// Where the item access finds dma_GetValue and dma_SetValue: the user-mode modules bind kvtdma's
// exports (ddm_binding.cpp); kvtrender's kernel build calls the compiled-in core directly.
#pragma once

#include "platform/win/types.h"

using DdmGetValueFn = WORD (*)(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, void* buffer,
                               DWORD* area);
using DdmSetValueFn = WORD (*)(DWORD id, void* devmode, void* printerData, DWORD type, DWORD size,
                               const void* value);

// Null while nothing is bound.
DdmGetValueFn ddm_BoundGetValue();
DdmSetValueFn ddm_BoundSetValue();
