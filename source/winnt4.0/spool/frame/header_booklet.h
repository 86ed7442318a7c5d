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
// Results of zolt_overwriteZOLTCommandsBKTP.
inline constexpr int kBktpWritten = 1;      // written, or nothing to do (offset 0)
inline constexpr int kBktpNoMemory = 0;     // the header goes out with its blank placeholder
inline constexpr int kBktpDoesNotFit = -1;  // the attribute would run past the header text: the header fails

// Writes the booklet attribute for `sheets` over the placeholder at `offset` of a header text of
// `length` bytes.
int zolt_overwriteZOLTCommandsBKTP(DddOpenFile* main, DddOpenFile* linked, WORD sheets, DWORD offset, char* text,
                                   DWORD length);
