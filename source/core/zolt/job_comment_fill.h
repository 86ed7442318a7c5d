// Filling the job-information comment from the job records the spooler side received in the KVT
// stream (JobInfo 1340 bytes, LayoutInfo 172, PageCtrl 140, the fax information record), read by
// byte position and never past the sizes given.
#pragma once

#include "core/zolt/job_comment.h"

struct ZoltCommentRecords {
  const BYTE* jobInfo;
  DWORD jobInfoSize;
  const BYTE* layoutInfo;
  DWORD layoutInfoSize;
  const BYTE* pageCtrl;
  DWORD pageCtrlSize;
  const BYTE* faxInfo;  // null when the job carries none
  DWORD faxInfoSize;
};

inline constexpr DWORD kZoltCommentChunk = 513;

// A list for one job: capacity 10, growth 10, LF line ends; null when out of memory.
IJList* zoltcmnt_createList();
// At the start of every physical page that is output; 0, or -1 when the page got no record.
INT zoltcmnt_setPageInfo(IJList* list, const ZoltCommentRecords& records);
// At the job tail, before the comment is written.
void zoltcmnt_setJobInfo(IJList* list, const ZoltCommentRecords& records);
INT zoltcmnt_bufferSizeComment();
// One chunk of at most 513 bytes; the caller calls again while *more is 1. -1 without a list.
INT zoltcmnt_getZOLTComment(IJList* list, char* buffer, DWORD* more);
// The short comment of a re-sent registered form (VERSION, BEGIN, PDLTYPE 1.8.2, JOBTYPE, END) in a
// buffer of at least 1025 bytes; the bytes written, or 0.
DWORD zoltcmnt_formReEntryComment(char* buffer, DWORD bufferSize);
