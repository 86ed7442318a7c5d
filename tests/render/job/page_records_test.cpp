// N-up words, page counters and the small record rules.
#include <gtest/gtest.h>

#include "winnt4.0/render/job/page_records.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Checks the words derived from the pages per sheet. In these rows nupTurnsPage is 1 where columns
// and rows differ, and nupOutputDirection is that value exclusive-or the orientation: 8-up is 2 by
// 4, so it turns, and with orientation 1 the direction is 1 ^ 1 = 0.
TEST(JobRecords, NupWords) {
  struct Case {
    WORD nup;
    DWORD orientation;
    WORD columns, rows;
    DWORD turns, direction;
  };
  const Case cases[] = {{1, 0, 1, 1, 0, 0}, {2, 0, 1, 2, 1, 1}, {4, 1, 2, 2, 0, 1},
                        {8, 1, 2, 4, 1, 0}, {16, 0, 4, 4, 0, 0}, {32, 0, 4, 8, 1, 1}};
  for (const Case& c : cases) {
    LayoutInfo l{};
    l.nup = c.nup;
    l.nupOrientation = c.orientation;
    // The direction is set last, after both checked calls have filled the record.
    ASSERT_TRUE(SetNupDividedNumber(&l));
    ASSERT_TRUE(SetNupNumberGrp(&l));
    SetNupOutPaperDirection(&l);
    EXPECT_EQ(l.nupColumns, c.columns) << c.nup;
    EXPECT_EQ(l.nupRows, c.rows) << c.nup;
    EXPECT_EQ(l.nupTurnsPage, c.turns) << c.nup;
    EXPECT_EQ(l.nupOutputDirection, c.direction) << c.nup;
  }
  LayoutInfo three{};
  // There is no grid for 3 pages, so both calls must report failure.
  three.nup = 3;
  EXPECT_FALSE(SetNupDividedNumber(&three));
  EXPECT_FALSE(SetNupNumberGrp(&three));
  EXPECT_EQ(jobInfo_jobInfo_init(nullptr), -1);
  EXPECT_EQ(jobInfo_layoutInfo_init(nullptr), -1);
}

// Five logical pages, 2-up, duplex: sheets hold four pages over two faces.
TEST(JobRecords, PageCountersOfADuplexNupJob) {
  JobInfo job{};
  job.nup = 2;
  job.duplex = 2;
  PageCtrl p{};
  _pageCtrl_init(&p);
  // A leftover number from before the job; the job start has to put it back to 0.
  p.sheetNumber = 7;
  _pageCtrl_initAtJobStart(&p);
  EXPECT_EQ(p.sheetNumber, 0);
  std::vector<WORD> sheets;
  for (int page = 0; page < 5; ++page) {
    // A face is started when it holds no page yet, which happens for pages 0, 2 and 4. Faces 0 and
    // 1 share sheet 0, and the third opens sheet 1.
    if (p.logicalPagesOnSheet == 0) {
      _pageCtrl_StartPage_Physical(&p, &job, FALSE);
      sheets.push_back(p.sheetNumber);
    }
    // The result 1 means that the face is full, and only then is the physical page ended.
    if (_pageCtrl_nextPage_Logical(&p, &job) == 1) _pageCtrl_nextPage_Physical(&p);
  }
  // The fifth page fills half a face, so the loop does not end it. This call does, and brings the
  // physical count to 3.
  _pageCtrl_nextPage_Physical(&p);
  EXPECT_EQ(sheets, (std::vector<WORD>{0, 0, 1}));
  EXPECT_EQ(p.logicalPagesEnded, 5);
  EXPECT_EQ(p.physicalPagesEnded, 3);
  // Without the TRUE, the next face would be the back of sheet 1.
  _pageCtrl_StartPage_Physical(&p, &job, TRUE);
  EXPECT_EQ(p.sheetNumber, 2) << "a paper change starts a new sheet on the back face";
  EXPECT_EQ(p.face, 0);
}

TEST(JobRecords, ColourModeAndApplicationVersion) {
  KvtStream s{};
  EXPECT_EQ(jobInfo_pageColorMode_init(&s, 3), 0);
  EXPECT_EQ(s.pageCtrl.pageColorMode, 3u);
  // Mode 4 is refused and must leave the mode set before in place.
  EXPECT_EQ(jobInfo_pageColorMode_init(&s, 4), -1);
  EXPECT_EQ(s.pageCtrl.pageColorMode, 3u);
  EXPECT_EQ(jobInfo_getPDLVersion_forApplink(0x1010903, 1), 0x1010903u);
  // Version 0x1010903 is kept when the second argument is 1. With 0, or with 0x1020008, the lowest
  // version is returned.
  EXPECT_EQ(jobInfo_getPDLVersion_forApplink(0x1010903, 0), kLanguageVersionLowest);
  EXPECT_EQ(jobInfo_getPDLVersion_forApplink(0x1020008, 1), kLanguageVersionLowest);
}

}  // namespace
}  // namespace kvt::test
