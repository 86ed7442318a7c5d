// Files of the kernel build, loaded and mapped as engine modules.
#pragma once

#include "platform/win/types.h"

// 1 with the module, its bytes and their count; 0 (nothing held) when the file cannot be loaded.
// The caller releases the module with EngFreeModule.
BOOL MAPFILE(LPCWSTR fileName, HANDLE* module, PVOID* view, ULONG* size);
