/*
 * Keeps a job's output handle and a growing table of fixed-size page records in one heap-allocated
 * channel. The handle and the table are independent: opening or closing the output leaves the
 * records alone. A table is started first, then each page is begun in sequence, its record is
 * written, and the page is counted. Calls that return INT answer 0 or -1.
 */
#include "winnt4.0/render/doc/job_data.h"

#include <cstring>

#include "platform/engine/engine.h"

namespace kvt::render {

namespace {

constexpr ULONG kTagDpsm = 'D' | ('p' << 8) | ('s' << 16) | ('m' << 24);

// The bound is the capacity, not the page count, so the page now being stored can be written
// before it is counted. The size must equal the one the table was started with, since callers also
// use it as the stride.
bool PageInRange(const JobDataChannel* c, WORD page, WORD size) {
  return c != nullptr && c->records != nullptr && size == c->recordSize && page >= c->firstPage &&
         page - c->firstPage < c->capacity;
}

}  // namespace

JobDataChannel* jobData_enable() {
  return static_cast<JobDataChannel*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(JobDataChannel), kTagDpsm));
}

void jobData_disable(JobDataChannel* channel) {
  if (channel == nullptr) return;
  if (channel->state == 1) jobData_close(channel);
  jobData_page_endToUse(channel);
  EngFreeMem(channel);
}

INT jobData_open(JobDataChannel* channel, HANDLE printer) {
  if (channel == nullptr || printer == nullptr) return -1;
  channel->output = printer;
  channel->state = 1;
  return 0;
}

// Only forgets the handle; the printer itself is not closed here. A second close answers -1.
INT jobData_close(JobDataChannel* channel) {
  if (channel == nullptr || channel->output == nullptr) return -1;
  channel->output = nullptr;
  channel->state = 0;
  return 0;
}

BOOL jobData_isOpened(const JobDataChannel* channel) { return channel != nullptr && channel->output != nullptr; }

INT jobData_page_startToUse(JobDataChannel* channel, WORD firstPage, WORD recordSize, WORD growthStep) {
  if (channel == nullptr || recordSize == 0 || growthStep == 0) return -1;
  // Releases an earlier table and resets the page count, so a restart neither leaks nor continues
  // the old numbering.
  jobData_page_endToUse(channel);
  channel->records = static_cast<BYTE*>(
      EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(recordSize) * growthStep, kTagDpsm));
  if (channel->records == nullptr) return -1;
  channel->firstPage = firstPage;
  channel->capacity = growthStep;
  channel->recordSize = recordSize;
  channel->growthStep = growthStep;
  return 0;
}

void jobData_page_endToUse(JobDataChannel* channel) {
  if (channel == nullptr) return;
  if (channel->records != nullptr) EngFreeMem(channel->records);
  channel->records = nullptr;
  channel->firstPage = 0;
  channel->pageCount = 0;
  channel->capacity = 0;
}

INT jobData_page_startToStore(JobDataChannel* channel, WORD page) {
  if (channel == nullptr || channel->records == nullptr) return -1;
  // Pages come without gaps: with first page 1 and four counted, only page 5 is accepted.
  if (page != channel->firstPage + channel->pageCount) return -1;
  if (channel->pageCount >= channel->capacity) {
    const ULONG grown = static_cast<ULONG>(channel->capacity) + channel->growthStep;
    // The capacity is kept in 16 bits; a larger sum would be cut off by the cast below.
    if (grown > 0xFFFF) return -1;
    BYTE* bigger = static_cast<BYTE*>(EngAllocMem(FL_ZERO_MEMORY, grown * channel->recordSize, kTagDpsm));
    // The old table is still in place here, so a failed allocation loses no records.
    if (bigger == nullptr) return -1;
    std::memcpy(bigger, channel->records, static_cast<size_t>(channel->capacity) * channel->recordSize);
    EngFreeMem(channel->records);
    channel->records = bigger;
    channel->capacity = static_cast<WORD>(grown);
  }
  std::memset(channel->records + static_cast<size_t>(channel->pageCount) * channel->recordSize, 0,
              channel->recordSize);
  return 0;
}

void jobData_page_endToStore(JobDataChannel* channel) {
  // Until this call, starting the same page again succeeds and clears its record.
  if (channel != nullptr) ++channel->pageCount;
}

INT jobData_page_setPageInfo(JobDataChannel* channel, WORD page, WORD size, const void* record) {
  if (!PageInRange(channel, page, size) || record == nullptr) return -1;
  std::memcpy(channel->records + static_cast<size_t>(page - channel->firstPage) * size, record, size);
  return 0;
}

INT jobData_page_getPageInfo(const JobDataChannel* channel, WORD page, WORD size, void* out) {
  if (!PageInRange(channel, page, size) || out == nullptr) return -1;
  std::memcpy(out, channel->records + static_cast<size_t>(page - channel->firstPage) * size, size);
  return 0;
}

}  // namespace kvt::render
