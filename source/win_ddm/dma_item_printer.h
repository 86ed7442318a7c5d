// Prints the items of a devmode or printer-data record one per line, read through the item core:
// identifier, name, type as callers see it, value.
#pragma once

#include "platform/win/types.h"

#include <ostream>

// devmodeSize tells the form (1540: no NONDEVDAT items); either record may be null and is then left
// out.
void dma_PrintItems(std::ostream& out, void* devmode, DWORD devmodeSize, void* printerData);

// The name of a value type as the listing writes it ("u16", "wstr" ...).
const char* dma_TypeName(DWORD type);
