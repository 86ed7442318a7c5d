// String resources of engine modules for the kernel build.
#pragma once

#include "platform/win/types.h"

// Copies string `id` of the module's string table (at most capacity - 1 characters and a NUL);
// answers the characters copied, 0 when the string block is missing.
INT km_LoadString(HANDLE module, UINT id, LPWSTR buffer, INT capacity);
