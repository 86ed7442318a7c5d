// The job data channel: whether the job's output is open, and one fixed-size record per stored page.
// The command bytes go straight to the spooler through the stream buffer; the channel carries none.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct JobDataChannel {
  WORD state;  // 0 closed, 1 open to the printer
  HANDLE output;
  WORD firstPage;
  WORD pageCount;
  WORD capacity;    // records
  WORD recordSize;  // bytes
  WORD growthStep;  // records
  BYTE* records;
};

JobDataChannel* jobData_enable();
// Closes the channel when open, releases the page records and frees it. Null is accepted.
void jobData_disable(JobDataChannel* channel);
INT jobData_open(JobDataChannel* channel, HANDLE printer);
INT jobData_close(JobDataChannel* channel);
BOOL jobData_isOpened(const JobDataChannel* channel);

INT jobData_page_startToUse(JobDataChannel* channel, WORD firstPage, WORD recordSize, WORD growthStep);
void jobData_page_endToUse(JobDataChannel* channel);
// The page must be the next one; the array grows by the growth step when full.
INT jobData_page_startToStore(JobDataChannel* channel, WORD page);
void jobData_page_endToStore(JobDataChannel* channel);
INT jobData_page_setPageInfo(JobDataChannel* channel, WORD page, WORD size, const void* record);
INT jobData_page_getPageInfo(const JobDataChannel* channel, WORD page, WORD size, void* out);

}  // namespace kvt::render
