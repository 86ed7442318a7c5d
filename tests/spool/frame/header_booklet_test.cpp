// The booklet sheet count a header built by kvtspool gets: only a job marked as a booklet (JobInfo
// byte 80 = 1) has one.
#include <gtest/gtest.h>

#include <cstring>

#include "winnt4.0/spool/frame/header_booklet.h"
#include "winnt4.0/spool/job/spl_job_context.h"

namespace {

TEST(HeaderBooklet, OnlyABookletJobGetsItsSheetCount) {
  struct Case {
    DWORD booklet, blankBack;
    WORD pages, sheets;
  } cases[] = {{1, 0, 8, 4}, {1, 0, 9, 6}, {1, 1, 7, 5}, {1, 1, 2, 1}, {0, 0, 8, 0}, {2, 0, 8, 0}};
  for (const Case& c : cases) {
    SplJobContext context;
    auto* jobInfo = reinterpret_cast<BYTE*>(&context.jobInfo);
    std::memcpy(jobInfo + 76, &c.blankBack, 4);
    std::memcpy(jobInfo + 80, &c.booklet, 4);
    std::memcpy(reinterpret_cast<BYTE*>(&context.pageCtrl) + 102, &c.pages, 2);
    EXPECT_EQ(HeaderBookletSheets(&context), c.sheets) << c.booklet << " " << c.blankBack << " " << c.pages;
  }
}

}  // namespace
