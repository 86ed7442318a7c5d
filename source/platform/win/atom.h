// The process's local atom table: names of up to 255 characters, compared without case, each held
// once with a count of its additions. Every module loaded into the process sees the same table.
#pragma once

#include "platform/win/types.h"

inline constexpr size_t kAtomNameLargest = 255;

extern "C" {

// The name's atom (0xC000 and up), its count raised when it is there already; 0 for an empty or too
// long name, or when the table is full.
ATOM WINAPI AddAtomW(LPCWSTR name);
// The name's atom, or 0 when nobody added it.
ATOM WINAPI FindAtomW(LPCWSTR name);

}  // extern "C"
