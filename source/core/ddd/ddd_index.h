// The category table and the per-category record indexes: finding a record by id or by position.
#pragma once

#include "core/ddd/ddd_file.h"

constexpr int DDD_LOOKUP_BY_INDEX = 1;
constexpr int DDD_LOOKUP_BY_ID = 0;

WORD DFILE_GotoCategoryOffset(DddOpenFile* file);
// Positions at the category's DataOffsetTable + extra (callers pass 4: its count).
WORD DFILE_GotoDataOffsetTable(DddOpenFile* file, WORD category, DWORD extra);
WORD DFILE_GotoDataOffsetByID(DddOpenFile* file, WORD category, WORD id);
WORD DFILE_GotoDataOffsetByIndex(DddOpenFile* file, WORD category, WORD index);

// Looks a record up in the tables of the main file (table file 2) or of the linked file, and
// positions the file that holds it at the record; *fileNumber tells which file that is.
WORD DFILE_GotoData(int mode, DddOpenFile* main, DddOpenFile* linked, WORD tableFile, WORD category, WORD key,
                    WORD* fileNumber);
// As DFILE_GotoData by id; a sub-index n > 0 (categories 3, 4) goes on to the n-th option item.
WORD DFILE_GotoDataByID(DddOpenFile* main, DddOpenFile* linked, WORD tableFile, WORD category, WORD id,
                        WORD subIndex, WORD* fileNumber);

// The open file that an index entry's file number names.
DddOpenFile* dddFileByNumber(DddOpenFile* main, DddOpenFile* linked, WORD fileNumber);

WORD ddd_GetNumOfData(DddOpenFile* main, WORD category);
