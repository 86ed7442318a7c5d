// The item get/set core: a typed read or write of one item, named by its identifier (DDMID), in the
// records the caller passes. Stateless; kvtdma exports dma_GetValue and dma_SetValue, the renderer
// calls them directly. Statuses are DdmStatus values.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// The records are passed as plain pointers: devmode (KVTDEVMODE, long form for NONDEVDAT items) and
// PrinterData. An identifier is a 32-bit value of which only the low 16 bits count.
#define KVT_DMA_API extern "C" __attribute__((visibility("default")))

// 1 with the byte size the core uses for a value type, 0 for a refused type. The id is not used.
BOOL dma_GetDataSize(DWORD id, DWORD type, DWORD* size);

// Looks an item up: stored and shown type, size of the stored type, largest string bytes, address in
// its record, offset and area (the area is written as soon as the group is known). Status 0, 1 or 16.
// Every out-argument may be null.
WORD dma_GetInfo(DWORD id, DWORD* storedType, DWORD* shownType, DWORD* size, DWORD* largestBytes, void* devmode,
                 void* printerData, BYTE** address, DWORD* offset, DWORD* area);

// Checks a caller's type and size against an item before a write. Status 0, 2, 4, 8 or 16.
WORD dma_CheckTypeAndSize(DWORD id, const void* value, DWORD callerType, DWORD callerSize, DWORD storedType,
                          DWORD shownType, DWORD itemSize, DWORD largestBytes);

// Reads an item into buffer (at least 4 bytes) and reports its type (the shown one when it has one),
// its size (string bytes with the NUL, 92 for a font) and its area. A string or font comes back as
// its 32-bit offset within its area, not as data.
KVT_DMA_API WORD dma_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, void* buffer,
                              DWORD* area);

// Writes an item from value, given in the caller's type and size. For strings (type 6) and fonts
// (type 9) value points at a pointer to the data. Items that drive another one (margin side, staple
// and punch positions, font escapements) update it as well; when that cannot be done nothing is
// stored.
KVT_DMA_API WORD dma_SetValue(DWORD id, void* devmode, void* printerData, DWORD type, DWORD size, const void* value);
