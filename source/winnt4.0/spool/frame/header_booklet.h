// The booklet sheet count of a job's ZOLT header: known only once the pages are counted, so a header
// built earlier carries a blank placeholder that is overwritten when the header goes out.
#pragma once

#include "core/ddd/ddd_file.h"
#include "platform/win/types.h"

struct SplJobContext;

// Sheets of a booklet of the job's pages (PageCtrl byte 102); JobInfo byte 76 asks for the layout
// that leaves the last sheet's back empty.
WORD BookletSheetCount(const SplJobContext* context);
// The count the header writer gets: the sheets when JobInfo byte 80 marks a booklet job, else 0.
WORD HeaderBookletSheets(const SplJobContext* context);
// Writes the booklet attribute for `sheets` over the placeholder at `offset` of a header text of
// `length` bytes. 1 done (nothing to do for offset 0, or when the text would not fit), 0 out of memory.
BOOL zolt_overwriteZOLTCommandsBKTP(DddOpenFile* main, DddOpenFile* linked, WORD sheets, DWORD offset, char* text,
                                    DWORD length);
