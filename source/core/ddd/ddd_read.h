// Reading records of categories 3-23 into their in-memory form, and freeing them.
#pragma once

#include "core/ddd/ddd_file.h"

// Bytes of one in-memory list element of a kind (0 for a kind that is no list element).
size_t dddElementBytes(WORD kind);

// A new zero-filled record of that kind; null for an unknown kind or no memory.
DddRecordHeader* DALLOC_AllocData(DddOpenFile* file, WORD kind);

// Reads the record at the position of file (which holds it). Trays and papers get their size
// references resolved through the main file's tables.
WORD DFILE_GetData(BOOL full, DddOpenFile* file, DddOpenFile* main, DddOpenFile* linked, WORD category,
                   DddRecordHeader** out);

// The index-th (1-based) record of a category, through the main file's tables.
WORD ddd_GetDataByIndexX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD category, WORD index,
                         DddRecordHeader** out);
// The record with that id; with a sub-index n > 0 the n-th option item of an option (3, 4).
WORD ddd_GetDataByIDX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD category, WORD id, WORD subIndex,
                      DddRecordHeader** out);

// Reads a list {u32 byte length, u16 count, elements} of an element kind into an owned array (null
// for an empty list); on failure the elements read so far stay for the caller to free.
WORD LOCAL_ReadList(WORD kind, DddOpenFile* file, DddList<BYTE>* list);

WORD LOCAL_setSizeData(DddOpenFile* main, DddOpenFile* linked, WORD sizeId, DddPoint* lower, DddPoint* upper);

// Replaces a grouped reference (type 128) by the values of its group; other values stay as they are.
WORD DFILE_ExpandGroupedDevmodeValues(DddOpenFile* main, DddOpenFile* linked, DddValue* value);

// Frees a record; kind 0xFFFF lets the record's own kind decide. The pointer is cleared in every
// case. Answers 1 when the record is of another kind than the one named (it is still freed).
WORD ddd_Free(void** record, WORD kind);

// Typed convenience for callers holding a record pointer of a concrete type.
template <class T>
WORD ddd_Free(T** record, WORD kind = DDD_KIND_ANY) {
  void* p = *record;
  WORD r = ddd_Free(&p, kind);
  *record = nullptr;
  return r;
}
