/*
 * Stores page records in a job data channel and reads them back, then checks when the channel
 * opens and closes. A page is started, set and ended before the next one starts.
 */
#include "winnt4.0/render/doc/job_data.h"

#include <gtest/gtest.h>

#include "platform/engine/engine_hooks.h"

namespace kvt::render {
namespace {

struct PageRecord {
  DWORD paper;
  DWORD size;
};

TEST(JobData, PageRecordsGrowByTheirStepAndStayInRange) {
  JobDataChannel* c = jobData_enable();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(jobData_page_startToUse(c, 5, sizeof(PageRecord), 80), 0);
  // One page more than the step of 80, so page 85 needs a second step and the capacity becomes
  // 160.
  for (WORD page = 5; page < 5 + 81; ++page) {
    ASSERT_EQ(jobData_page_startToStore(c, page), 0) << page;
    const PageRecord r{page, 7};
    ASSERT_EQ(jobData_page_setPageInfo(c, page, sizeof(r), &r), 0);
    jobData_page_endToStore(c);
  }
  EXPECT_EQ(c->capacity, 160);
  PageRecord back{};
  EXPECT_EQ(jobData_page_getPageInfo(c, 5, sizeof(back), &back), 0);
  EXPECT_EQ(back.paper, 5u);
  EXPECT_EQ(jobData_page_getPageInfo(c, 85, sizeof(back), &back), 0);
  EXPECT_EQ(back.paper, 85u);
  EXPECT_EQ(jobData_page_getPageInfo(c, 4, sizeof(back), &back), -1);      // below the first page
  EXPECT_EQ(jobData_page_getPageInfo(c, 5 + 160, sizeof(back), &back), -1);  // past the capacity
  EXPECT_EQ(jobData_page_getPageInfo(c, 5, sizeof(back) - 1, &back), -1);   // wrong record size
  // Page 90 would fit, as 90 - 5 = 85 is below 160, but the last page stored was 85.
  EXPECT_EQ(jobData_page_startToStore(c, 90), -1);                           // out of sequence
  jobData_disable(c);
}

TEST(JobData, OpensOnlyOnAPrinterHandle) {
  JobDataChannel* c = jobData_enable();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(jobData_open(c, nullptr), -1);
  EXPECT_FALSE(jobData_isOpened(c));
  // The refused open left nothing to close.
  EXPECT_EQ(jobData_close(c), -1);
  EXPECT_EQ(jobData_open(c, reinterpret_cast<HANDLE>(0x10)), 0);
  EXPECT_TRUE(jobData_isOpened(c));
  jobData_disable(c);  // closes it on the way
}

}  // namespace
}  // namespace kvt::render
