// The page store of a job's output channel: the final device bytes of stored pages in one temporary
// file, with command blocks where the start-page, show-page, end-page and set-coordinate commands
// stood, so that a replay can regenerate them with new values. Results: 0 success, -1 failure unless
// stated.
#pragma once

#include <cstddef>

#include "winnt4.0/spool/pixel/color/few_color.h"
#include "winnt4.0/spool/out/store_file.h"

struct JobData;

enum CmdBlockType : WORD {
  kBlockStartPage = 0,
  kBlockShowPage = 1,
  kBlockEndPage = 2,
  kBlockCoordinate = 3,
};

inline constexpr WORD kStartPageParamSize = 56;
inline constexpr WORD kCoordinateParamSize = 24;
inline constexpr DWORD kNoCmdBlock = 0xFFFFFFFF;
inline constexpr WORD kLastStorablePage = 0x7FFF;  // page numbers with bit 15 set mean "none"

#pragma pack(push, 1)
struct CmdBlockHeader {
  WORD type;
  WORD length;     // of the parameter that follows
  DWORD distance;  // to the next block of the same page, 0 for the last
};
static_assert(sizeof(CmdBlockHeader) == 8);

// The colour record kept for every stored page.
struct StoredPageColor {
  FewColorInfo fewColor;
  DWORD colorMode;  // 0 undecided, 1 monochrome, 2 colour
};
static_assert(sizeof(StoredPageColor) == 80);

// Where a stored page lies in the file.
struct StoredPageOffsets {
  DWORD start;
  DWORD end;
  DWORD firstBlock;  // kNoCmdBlock when the page has none
};
static_assert(sizeof(StoredPageOffsets) == 12);
#pragma pack(pop)

enum CmdBlockMode : WORD { kCursorIdle = 0, kCursorReading = 1, kCursorWriting = 2 };

// One cursor per job: while writing, `mark` is the last block written (kNoCmdBlock before the first);
// while reading, it is the next stop (the next block, or the page's end).
struct CmdBlockCursor {
  WORD mode = kCursorIdle;
  DWORD first = kNoCmdBlock;
  DWORD mark = kNoCmdBlock;
  DWORD end = 0;
  DWORD current = 0;
};

struct PageStore {
  StoreFile file;
  WORD firstPage = 0;
  WORD storedPages = 0;
  WORD capacity = 0;  // pages the arrays hold
  DWORD slotSize = 0;
  BYTE* colorRecords = nullptr;  // capacity x slotSize
  StoredPageOffsets* offsets = nullptr;
  CmdBlockCursor cursor;
  bool inUse = false;
};

// Empty arrays and a reset file record; the store takes the channel's resource module for its box.
void jobData_page_enable(JobData* data);
// Ends any use (the file is deleted).
void jobData_page_disable(JobData* data);
// A new store of `count` pages of colour records of `slotSize` bytes from `firstPage`, in a new
// temporary file listed under `listRoot`.
int jobData_page_startToUse(JobData* data, WORD firstPage, DWORD slotSize, WORD count, LPCWSTR listRoot);
int jobData_page_endToUse(JobData* data);
BOOL jobData_page_isEnable(const JobData* data);
// The page must follow the stored ones; every later byte of the channel goes into the store.
int jobData_page_startToStore(JobData* data, WORD page);
int jobData_page_endToStore(JobData* data);
// Appends bytes at the file's end: the count, or -1.
LONG jobData_page_writeStream(JobData* data, DWORD count, const void* bytes);
int jobData_page_writeCmdBlock(JobData* data, WORD type, WORD length, const void* parameter);
int jobData_page_setPageInfo(JobData* data, WORD page, DWORD size, const void* record);
int jobData_page_getPageInfo(const JobData* data, WORD page, DWORD size, void* record);
int jobData_page_startToRead(JobData* data, WORD page);
// Up to `count` bytes before the next block or the page's end: the bytes read, or -1.
LONG jobData_page_readToNextCmdBlock(JobData* data, DWORD count, void* buffer);
// 1 a header was read (its length and distance checked against the page), 0 the page's end, -1 an
// error or a damaged header.
int jobData_page_readCmdBlockHeader(JobData* data, CmdBlockHeader* header);
int jobData_page_readCmdBlockParam(JobData* data, DWORD count, void* buffer);
void jobData_page_endToRead(JobData* data);
