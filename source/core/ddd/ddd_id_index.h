// The reader's own accelerator for lookups by record id: for each category table of an open file, its
// record ids sorted with their entry numbers, made once when the file is opened. A lookup finds the
// entry that walking the table finds (the first with that id); the file stays what every reader reads.
#pragma once

#include "core/ddd/ddd_file.h"

// Indexes every category table of an open file that can be read whole; a table that cannot (a
// damaged file) gets no index and its lookups walk it. Without memory the file has no index at all.
void dddBuildIdIndex(DddOpenFile* file);
void dddReleaseIdIndex(DddOpenFile* file);

// What the index knows of a category table: where its entries start (after the u16 count) and how
// many there are. False when the category has no index.
bool dddIndexedTable(const DddOpenFile* file, int categoryPosition, DWORD* entries, WORD* count);

// Where the first entry with that id lies in a category table, as the file position of the entry.
enum class DddIndexedId { kNoIndex, kFound, kAbsent };
DddIndexedId dddFindIndexedId(const DddOpenFile* file, int categoryPosition, WORD id, DWORD* entryPosition);
