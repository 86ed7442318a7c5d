#include "winnt4.0/render/storing/storing_run.h"

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/job_data.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render::storing {

using namespace kvt::stream;

namespace {

// What each stored page keeps so that it is placed with the paper it was drawn on.
#pragma pack(push, 1)
struct StoredPaper {
  KvtPaperRecord inputPaper;
  DWORD orientation;
};
#pragma pack(pop)
static_assert(sizeof(StoredPaper) == 36);

PageCtrl& Ctrl(Pdev* pdev) { return pdev->stream.pageCtrl; }

// Pages that come back in another order than they were drawn (reverse order, posters, booklets)
// may not rely on glyphs an earlier page put into the device's memory: each registers its own.
void StartPageGlyphs(Pdev* pdev) {
  if (Reverse(pdev) || Poster(pdev) || Booklet(pdev)) ResetFontCache(pdev);
}

}  // namespace

WORD CurrentPage(Pdev* pdev) { return Ctrl(pdev).physicalPagesEnded; }
bool RunActive(Pdev* pdev) { return Ctrl(pdev).storingState != 0; }
bool PageStored(Pdev* pdev) { return (Ctrl(pdev).storingState & kStoringPage) == kStoringPage; }
bool StoresAll(Pdev* pdev) { return pdev->jobInfo.storeAllPages != 0; }
bool Poster(Pdev* pdev) { return pdev->jobInfo.poster != 0; }
bool Booklet(Pdev* pdev) { return pdev->jobInfo.booklet != 0; }
bool Reverse(Pdev* pdev) { return pdev->jobInfo.reversePageOrder != 0; }

INT SetUpRun(Pdev* pdev, WORD pages) {
  const WORD page = CurrentPage(pdev);
  if (pdl_ctrl_pageStoring_init(&pdev->stream, page, pages) != 0) return -1;
  jobData_page_endToUse(pdev->channel);
  return jobData_page_startToUse(pdev->channel, page, sizeof(StoredPaper), pages);
}

INT StartStoredPage(Pdev* pdev, DWORD kind) {
  const WORD page = CurrentPage(pdev);
  const JobInfo& job = pdev->jobInfo;
  StartPageGlyphs(pdev);
  if (pdl_ctrl_pageStoring_start(&pdev->stream, page, kind, job.fewColor, job.fewColorValue, job.fewColorMode) != 0)
    return -1;
  if (jobData_page_startToStore(pdev->channel, page) != 0) return -1;
  jobData_page_endToStore(pdev->channel);
  const StoredPaper paper{pdev->layoutInfo.inputPaper, pdev->layoutInfo.orientation};
  return jobData_page_setPageInfo(pdev->channel, page, sizeof(paper), &paper);
}

INT StoredLayout(Pdev* pdev, WORD page, LayoutInfo* layout) {
  StoredPaper paper{};
  if (jobData_page_getPageInfo(pdev->channel, page, sizeof(paper), &paper) != 0) return -1;
  *layout = pdev->layoutInfo;
  layout->inputPaper = paper.inputPaper;
  layout->orientation = paper.orientation;
  return 0;
}

}  // namespace kvt::render::storing
