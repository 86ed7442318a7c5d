// The page colour mode as the colour decisions ask for it: undecided only while the page output is
// open and no mode was given; only an undecided page can be turned into a colour page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "winnt4.0/spool/out/job_output.h"

namespace {

TEST(PageColorMode, UndecidedOnlyWhileThePageIsOpenWithoutAMode) {
  struct Case {
    DWORD openBits, mode, judge;
    int fixed, vague, toColor;
    DWORD modeAfter;
  };
  const Case cases[] = {
      {0x7, 0, 0, 0, 1, 0, 2},  // open and undecided: the strict gray test
      {0xF, 0, 5, 0, 0, 0, 2},  // the job's colour judgement asks for the tolerant test
      {0x7, 1, 0, 1, 0, -1, 1}, // monochrome page stays monochrome
      {0x7, 2, 5, 1, 0, -1, 2},
      {0x3, 0, 0, 1, 0, -1, 0}, // output not open for pages: nothing to decide
      {0x0, 0, 5, 1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << c.openBits << " mode " << c.mode << " judge " << c.judge);
    auto context = std::make_unique<SplJobContext>();
    context->pageCtrl.jobFlags = c.openBits;
    context->pageCtrl.pageColorMode = c.mode;
    std::memcpy(reinterpret_cast<BYTE*>(&context->jobInfo) + 16, &c.judge, 4);
    EXPECT_EQ(jobOutput_isFixedAutoColorMode(context.get()), c.fixed);
    EXPECT_EQ(jobOutput_isFixedVagueAutoColor(context.get()), c.vague);
    EXPECT_EQ(jobOutput_setColorModeToColor(context.get()), c.toColor);
    const DWORD modeAfter = context->pageCtrl.pageColorMode;  // a packed field: read by value
    EXPECT_EQ(modeAfter, c.modeAfter);
  }
}

}  // namespace
