#include "job_fixture.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/doc/duplex_query.h"

namespace kvt::test {
namespace {

// The sample model: trays 1, 2 and 257 print both faces, the bypass tray (4) one; the side output
// tray (3) takes one-sided sheets only; thick paper (type 3) is one-sided.
TEST_F(JobRoadTest, DuplexFollowsThePaperTheTraysAndThePaperType) {
  struct Case { const char* what; WORD tray; DWORD paperTwoSided; WORD outputTray; WORD paperType; INT expected; };
  const Case cases[] = {
      {"automatic tray asks only the paper", 7, 1, 0, 1, 1},
      {"one-sided paper on the automatic tray", 7, 0, 0, 1, 0},
      {"tray 1", 1, 0, 0, 1, 1},
      {"no tray named", 0, 1, 0, 1, 1},
      {"tray the model does not list", 99, 1, 0, 1, 1},
      {"bypass tray", 4, 1, 0, 1, 0},
      {"one-sided output tray", 1, 1, 3, 1, 0},
      {"two-sided output tray", 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SetItem(pdev(), 0x010A, c.outputTray);
    SetItem(pdev(), 0x0184, c.paperType);
    stream::KvtPaperRecord paper{};
    paper.twoSided = c.paperTwoSided;
    EXPECT_EQ(render::queryDup_isEnableDuplex(pdev(), &paper, c.tray), c.expected) << c.what;
  }
  EXPECT_EQ(render::queryDup_isEnableDuplex(pdev(), nullptr, render::kTrayAutomatic), 1) << "any paper";
}

}  // namespace
}  // namespace kvt::test
