#include "winnt4.0/render/doc/white_pages.h"

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/duplex_query.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/layout/page_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/storing/page_storing.h"

namespace kvt::render {

using namespace kvt::stream;

namespace {

// Device-language versions from which the device knows a command.
constexpr DWORD kVersionSkipNewSection = 0x1010903;
constexpr DWORD kVersionUnchargedShowPage = 0x1020000;
// 'F','E' argument of a page the device does not charge.
constexpr BYTE kUnchargedWhitePage = 17;
constexpr WORD kNoInsertSheet = 0;

KvtStream* S(Pdev* pdev) { return &pdev->stream; }
PageCtrl& Ctrl(Pdev* pdev) { return pdev->stream.pageCtrl; }
DWORD Version(const Pdev* pdev) { return pdev->jobInfo.languageVersion; }
INT Ok(BOOL written) { return written ? 0 : -1; }

}  // namespace

BOOL IsNeedInsertWhitePage(Pdev* pdev, WhitePageNeed kind) {
  const JobInfo& job = pdev->jobInfo;
  if (job.duplex != 2) return FALSE;
  const LayoutInfo& layout = pdev->layoutInfo;
  if (Ctrl(pdev).face != 1 || job.booklet != 0) return FALSE;
  if (queryDup_isEnableDuplex(pdev, &layout.outputPaper, layout.currentTray) != 1) return FALSE;
  if (job.reversePageOrder != 0) return TRUE;
  const bool oldDriverCopies = job.driverCollate != 0 && Version(pdev) < kVersionSkipNewSection;
  return kind == WhitePageNeed::DocumentEnd && oldDriverCopies ? TRUE : FALSE;
}

INT OutputWhitePage(Pdev* pdev, WORD tray) {
  PageCtrl& c = Ctrl(pdev);
  const DWORD physicalOpen = JobFlags(pdev) & kJobPhysicalPageOpen;
  const WORD pageTray = c.pageTray;
  JobFlags(pdev) |= kJobPhysicalPageOpen;
  c.pageTray = tray;
  c.colorModeArgument = Version(pdev) < kVersionUnchargedShowPage ? 1 : 0;
  PaperArgument paper{};
  INT r = GetPaperArgument(pdev, pdev->layoutInfo.outputPaper, &paper) ? 0 : -1;
  if (r == 0) {
    r = kvt_setlayoutinfo(S(pdev), &pdev->layoutInfo);
    r |= kvt_setpagectrl(S(pdev));
  }
  if (r == 0) {
    const BYTE colorMode = pdev->jobInfo.colorMode == 0 ? 1 : 3;
    r = pdl_ctrl_startpage(S(pdev), colorMode, InputBinArgument(pdev, tray), paper.code, paper.width, paper.length);
    const layout::Matrix m = layout::BaseMatrix();
    const FLOATL matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
    r |= pdl_ctrl_setcoordinate(S(pdev), matrix);
    r |= Version(pdev) >= kVersionUnchargedShowPage ? Ok(kvt_unchargedshowpage(S(pdev), kUnchargedWhitePage))
                                                    : pdl_ctrl_showpage(S(pdev));
    r |= pdl_ctrl_endpage(S(pdev));
  }
  c.pageTray = pageTray;
  JobFlags(pdev) = (JobFlags(pdev) & ~kJobPhysicalPageOpen) | physicalOpen;
  return r;
}

INT OutputWhitePagePdl(Pdev* pdev, WORD tray) {
  if (Version(pdev) >= kVersionSkipNewSection) return Ok(kvt_skipnewsection(S(pdev)));
  // The sheet just fed from the tray turns over for its back when that tray prints both faces: the
  // back is whitened, so the next page cannot land on it.
  const bool backFollows = pdev->jobInfo.duplex == 2 &&
                           queryDup_isEnableDuplex(pdev, &pdev->layoutInfo.outputPaper, tray) == 1;
  return backFollows ? OutputWhitePage(pdev, tray) : 0;
}

INT SkipNextSurfacePdl(Pdev* pdev) {
  return Version(pdev) >= kVersionSkipNewSection ? Ok(kvt_skipnewsection(S(pdev))) : 0;
}

INT SkipBackfaceInDuplex(Pdev* pdev, BOOL whitePageWanted) {
  if (Ctrl(pdev).face == 0) return 0;
  const JobInfo& job = pdev->jobInfo;
  INT r = 0;
  if (job.storeAllPages != 0) {
    // Every page is kept for the replay, the back face too, so the stored pages have no gap; a white
    // back face is stored white, so that it still takes its place when the pages come back reversed.
    if (Ctrl(pdev).storingState != kStoringSetUp) return -1;
    r = _storeAllPage_startPage(pdev);
    if (r == 0 && (job.reversePageOrder != 0 || whitePageWanted)) r |= OutputWhitePage(pdev, pdev->layoutInfo.currentTray);
    r |= _storeAllPage_endPage(pdev);
  } else if (job.reversePageOrder != 0 || whitePageWanted) {
    r = OutputWhitePage(pdev, pdev->layoutInfo.currentTray);
  }
  AdvancePageCounters(pdev);
  return r;
}

INT OutputInsertSheet(Pdev* pdev, BOOL* stored) {
  JobInfo& job = pdev->jobInfo;
  const WORD nextSheet = static_cast<WORD>(Ctrl(pdev).sheetNumber + 1);
  INT r = 0;
  for (WORD& number : job.insertSheetNumbers) {
    if (number == kNoInsertSheet || number != nextSheet) continue;
    // The insert goes inside its page's storing, started here for a page stored for its colours or
    // with all pages. A poster or booklet page is stored for its layout alone (after this); storing
    // it with all pages fails, as it does everywhere.
    const bool layoutStored = job.poster != 0 || job.booklet != 0;
    if (stored != nullptr && !*stored && job.colorMode == 0 && !layoutStored) {
      r |= _autoColor_start(pdev);
      *stored = TRUE;
    } else if (stored != nullptr && !*stored && job.storeAllPages != 0) {
      r |= _storeAllPage_startPage(pdev);
      *stored = TRUE;
    }
    init_cgs(S(pdev));
    r |= OutputWhitePage(pdev, job.insertTray);
    r |= OutputWhitePagePdl(pdev, job.insertTray);
    // Each insert happens once, whatever other entries name the same sheet.
    for (WORD& same : job.insertSheetNumbers) {
      if (same == nextSheet) same = kNoInsertSheet;
    }
    JobFlags(pdev) |= kJobPhysicalPageOpen;
  }
  return r;
}

INT OutputBackCover(Pdev* pdev) {
  const WORD tray = pdev->jobInfo.backCoverTray;
  init_cgs(S(pdev));
  INT r = 0;
  // From the tray of the last page the cover must not land on that page's back: a section break, or
  // on devices without one a white back when only the front of the last sheet is printed.
  if (tray == pdev->layoutInfo.currentTray) {
    if (Version(pdev) < kVersionSkipNewSection && pdev->jobInfo.duplex == 2 && Ctrl(pdev).face == 1 &&
        queryDup_isEnableDuplex(pdev, &pdev->layoutInfo.outputPaper, tray) == 1) {
      r |= SkipBackfaceInDuplex(pdev, TRUE);
    }
    r |= SkipNextSurfacePdl(pdev);
  }
  r |= OutputWhitePage(pdev, tray);
  return r;
}

}  // namespace kvt::render
