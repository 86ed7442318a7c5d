// The stored defaults of an open model, each item's read once: the files do not change while they
// are open, and every default devmode asks for the default of each item. The cache belongs to the
// string access a main file shares with its linked file; it is dropped when another linked file
// joins the main file or a call names another linked file than the one it was filled with.
#pragma once

#include "core/ddd/ddd_file.h"

struct DddDefaultCache;

// Reads an item's stored default: a new owned value block (null for an empty value), its type and
// its size in bytes, or a reader result.
using DddStoredDefaultReader = WORD (*)(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, void** value,
                                        BYTE* type, WORD* size);

// The reader's answer for the item, from the cache when it was asked before, else read and kept
// (an answer that ran out of memory is not kept). The value is always a new block of the caller's.
WORD dddCachedStoredDefault(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, DddStoredDefaultReader read,
                            void** value, BYTE* type, WORD* size);

void dddDropDefaultCache(DddAccel* accel);
