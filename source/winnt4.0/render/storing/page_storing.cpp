#include "winnt4.0/render/storing/page_storing.h"

#include "core/trace/trace_log.h"
#include "platform/engine/engine.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/duplex_query.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/doc/job_data.h"
#include "winnt4.0/render/doc/white_pages.h"
#include "winnt4.0/render/geometry/poster.h"
#include "winnt4.0/render/layout/page_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/storing/storing_run.h"

namespace kvt::render {

using namespace kvt::stream;
using namespace storing;

namespace {

constexpr WORD kPagesPerPageRun = 1;  // poster and automatic colour: one page per run
constexpr DWORD kPageStoringBannerWhiteSheet = 2;
constexpr DWORD kPageStoringVersionSkipNewSection = 0x1010903;

KvtStream* StoringStream(Pdev* pdev) { return &pdev->stream; }
PageCtrl& PageStoringCtrl(Pdev* pdev) { return pdev->stream.pageCtrl; }
INT PageStoringOk(BOOL written) { return written ? 0 : -1; }

INT OutputWhole(Pdev* pdev, WORD page) {
  return pdl_ctrl_output_aStoredPage_withOtherPageColor(StoringStream(pdev), page, kReplayWhole, nullptr, kNoPage,
                                                        pdev->jobInfo.colorMode, kNoPage);
}

// A white back face is due after a banner sheet of a two-sided job.
bool WhiteBackAfterBanner(Pdev* pdev) {
  return pdev->jobInfo.duplex == 2 &&
         queryDup_isEnableDuplex(pdev, &pdev->layoutInfo.outputPaper, pdev->jobInfo.bannerTray) == 1;
}

// The sheets a set of stored pages is framed with: banner before, back cover after, or the other way
// round when the pages come in reverse order.
INT SheetsBeforeSet(Pdev* pdev) {
  const JobInfo& job = pdev->jobInfo;
  INT r = 0;
  if (Reverse(pdev) && job.backCover != 0) {
    init_cgs(StoringStream(pdev));
    r |= OutputWhitePage(pdev, job.backCoverTray);
    r |= OutputWhitePagePdl(pdev, job.backCoverTray);
  } else if (!Reverse(pdev) && job.bannerMode == kPageStoringBannerWhiteSheet) {
    r |= OutputWhitePage(pdev, job.bannerTray);
    r |= OutputWhitePagePdl(pdev, job.bannerTray);
  }
  return r;
}

INT SheetsAfterSet(Pdev* pdev) {
  const JobInfo& job = pdev->jobInfo;
  INT r = 0;
  if (Reverse(pdev) && job.bannerMode == kPageStoringBannerWhiteSheet) {
    r |= OutputWhitePage(pdev, job.bannerTray);
    if (job.languageVersion < kPageStoringVersionSkipNewSection && WhiteBackAfterBanner(pdev))
      r |= OutputWhitePage(pdev, job.bannerTray);
  } else if (!Reverse(pdev) && job.backCover != 0) {
    init_cgs(StoringStream(pdev));
    if (job.backCoverTray == pdev->layoutInfo.currentTray) r |= OutputWhitePagePdl(pdev, job.backCoverTray);
    r |= OutputWhitePage(pdev, job.backCoverTray);
  }
  return r;
}

}  // namespace

INT _storeAllPage_start(Pdev* pdev) {
  if (!StoresAll(pdev) || PageStored(pdev)) return 0;
  return RunActive(pdev) ? 0 : SetUpRun(pdev, kPagesPerJobRun);
}

INT _storeAllPage_startPage(Pdev* pdev) {
  // A booklet's or poster's page is stored for its layout; it cannot be stored with all pages as
  // well, so the job cannot be printed. The application learns why from the call that fails.
  if (Booklet(pdev) || Poster(pdev)) {
    EngSetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  if (PageStored(pdev)) return -1;
  const PageCtrl& c = PageStoringCtrl(pdev);
  // Pages are stored without gaps.
  if (RunActive(pdev) && CurrentPage(pdev) != c.firstStoredPage + c.storedPages) return -1;
  if (_storeAllPage_start(pdev) != 0) return -1;
  return StartStoredPage(pdev, kStoreKindAll);
}

INT _storeAllPage_endPage(Pdev* pdev) { return pdl_ctrl_pageStoring_stop(StoringStream(pdev), CurrentPage(pdev)); }

INT _poster_start(Pdev* pdev) {
  if (Booklet(pdev) || pdev->layoutInfo.nup != 1 || PageStored(pdev)) return -1;
  if (!StoresAll(pdev)) {
    if (SetUpRun(pdev, kPagesPerPageRun) != 0) return -1;
  } else if (_storeAllPage_start(pdev) != 0) {
    return -1;
  }
  return StartStoredPage(pdev, kStoreKindPoster);
}

INT _poster_endPage(Pdev* pdev) {
  if (!Poster(pdev)) return -1;
  const WORD page = CurrentPage(pdev);
  INT r = pdl_ctrl_pageStoring_stop(StoringStream(pdev), page);
  r |= _outputStoredPage_forPosterWithPage(pdev, page);
  return r | _pageStoring_dispose(pdev);
}

INT _outputStoredPage_forPosterWithPage(Pdev* pdev, WORD page) {
  LayoutInfo layout{};
  PosterParam param{};
  if (StoredLayout(pdev, page, &layout) != 0 || pstrJob_getLayoutParam(&layout, &param) != 0) return -1;
  const LONG tiles = LONG{param.columns} * param.rows;
  INT r = 0;
  for (LONG i = 0; i < tiles; ++i) {
    const LONG tile = Reverse(pdev) ? tiles - 1 - i : i;
    float matrix[6] = {};
    if (pstrJob_getPageXform(matrix, &param, tile) != 0) return -1;
    r |= pdl_ctrl_output_aStoredPage_withOtherPageColor(StoringStream(pdev), page, kReplayTile, matrix, kNoPage,
                                                        pdev->jobInfo.colorMode, kNoPage);
  }
  return r;
}

INT _autoColor_start(Pdev* pdev) {
  if (PageStored(pdev)) return -1;
  DWORD kind = kStoreKindAll;
  if (StoresAll(pdev)) {
    if (_storeAllPage_start(pdev) != 0) return -1;
  } else {
    if (SetUpRun(pdev, kPagesPerPageRun) != 0) return -1;
    kind = kStoreKindAutoColor;
  }
  return StartStoredPage(pdev, kind);
}

INT _autoColor_endPage(Pdev* pdev) {
  if (pdev->jobInfo.colorMode != 0 || Poster(pdev) || Booklet(pdev) || !PageStored(pdev)) return -1;
  // kvtspool judges the page's colours while it is stored and prints it once with them.
  const WORD page = CurrentPage(pdev);
  INT r = pdl_ctrl_pageStoring_stop(StoringStream(pdev), page);
  r |= OutputWhole(pdev, page);
  return r | _pageStoring_dispose(pdev);
}

INT _outputStoredPage_allPage(Pdev* pdev) {
  const PageCtrl& c = PageStoringCtrl(pdev);
  INT r = 0;
  for (WORD i = 0; i < c.storedPages; ++i) {
    const WORD page = static_cast<WORD>(c.firstStoredPage + (Reverse(pdev) ? c.storedPages - 1 - i : i));
    r |= Poster(pdev) ? _outputStoredPage_forPosterWithPage(pdev, page) : OutputWhole(pdev, page);
  }
  return r;
}

INT _storeAllPage_finish(Pdev* pdev) {
  if (!RunActive(pdev) || PageStored(pdev)) return -1;
  // Driver-made collated copies replay the whole set once per copy.
  const WORD sets = pdev->jobInfo.driverCollate != 0 && pdev->jobInfo.copies > 1 ? pdev->jobInfo.copies : 1;
  INT r = 0;
  for (WORD set = 0; set < sets; ++set) {
    if (set > 0) r |= SkipNextSurfacePdl(pdev);
    r |= SheetsBeforeSet(pdev);
    r |= Booklet(pdev) ? _booklet_finishBook(pdev) : _outputStoredPage_allPage(pdev);
    r |= SheetsAfterSet(pdev);
  }
  return r;
}

// The form file holds the form's page alone: the job header (with the ZOLT header kvtspool puts
// before it) and the footer stay outside the bracket that sends bytes to the file.
INT _outputStoredPage_forFormRegister(Pdev* pdev) {
  const bool formFile = pdev->jobInfo.formFileOff == 0;
  INT r = SendJobHeader(pdev);
  if (formFile) r |= pdl_ctrl_empty(StoringStream(pdev), KvtChangeSpoolFormRegister);
  r |= OutputWhole(pdev, PageStoringCtrl(pdev).firstStoredPage);
  if (formFile) r |= pdl_ctrl_empty(StoringStream(pdev), KvtStopSpoolFormRegister);
  r |= PageStoringOk(kvt_formregister_end(StoringStream(pdev)));
  return r | SendJobFooter(pdev);
}

INT _formRegister_finish(Pdev* pdev) {
  INT r = 0;
  if (PageStored(pdev)) r |= pdl_ctrl_pageStoring_stop(StoringStream(pdev), CurrentPage(pdev));
  // Only the first stored page becomes the form.
  return r | _outputStoredPage_forFormRegister(pdev);
}

INT _pageStoring_dispose(Pdev* pdev) {
  if (PageStoringCtrl(pdev).storingState != kStoringSetUp) return 0;
  jobData_page_endToUse(pdev->channel);
  return pdl_ctrl_pageStoring_dispose(StoringStream(pdev));
}

INT StartPhysicalPageStoring(Pdev* pdev) {
  const JobInfo& job = pdev->jobInfo;
  INT r = 0;
  BOOL stored = FALSE;
  if (job.insertSheets != 0) {
    // In reverse order an insert sheet is stored after its page (at the page end) and so comes out
    // before it; pages of a booklet or poster cannot be stored that way, which stops the job here.
    // Else the insert is written now, inside the page's storing when it has one.
    if (Reverse(pdev)) {
      r |= _storeAllPage_startPage(pdev);
      stored = TRUE;
    } else {
      r |= OutputInsertSheet(pdev, &stored);
    }
  }
  if (r != 0) {
    Logout_OutputString(u"The insert sheet before the page cannot be made: the job is stopped");
    return r;
  }
  if (Poster(pdev)) return _poster_start(pdev);
  // A booklet stores every page, whatever else the job asks.
  if (Booklet(pdev)) return _booklet_startBook(pdev) != 0 ? -1 : _booklet_startPage(pdev);
  if (job.colorMode == 0 && !stored) return _autoColor_start(pdev);
  if (StoresAll(pdev) && !stored) return _storeAllPage_startPage(pdev);
  return 0;
}

INT EndPhysicalPageStoring(Pdev* pdev) {
  INT r = 0;
  if (Reverse(pdev) && pdev->jobInfo.insertSheets != 0) r |= OutputInsertSheet(pdev, nullptr);
  if (!PageStored(pdev)) return r;
  if (StoresAll(pdev)) return r | _storeAllPage_endPage(pdev);
  if (Poster(pdev)) return r | _poster_endPage(pdev);
  if (Booklet(pdev)) return r | _booklet_endPage(pdev);
  if (pdev->jobInfo.colorMode == 0) return r | _autoColor_endPage(pdev);
  return -1;
}

INT DrawPosterCropMarks(Pdev* pdev) {
  if (!Poster(pdev) || pdev->jobInfo.posterCropMarks == 0) return 0;
  layout::Matrix m{};
  if (layout::SetPageMatrixByLayoutInfo(&m, &pdev->layoutInfo, 0, 0) != 0) return -1;
  FLOATOBJ matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  if (!pdl_setcoordinate(StoringStream(pdev), matrix)) return -1;
  return pstrJob_drawPosterTonbo(pdev);
}

INT FinishPageStoring(Pdev* pdev) {
  const JobInfo& job = pdev->jobInfo;
  INT r = 0;
  if (job.formRegistration != 0) {
    r = _formRegister_finish(pdev);
  } else {
    if (job.hiddenMarkCopy != 0) r |= pdl_ctrl_empty(StoringStream(pdev), KvtChangeSpoolTmpFile);
    if (job.headerAtDocEnd != 0) r |= SendJobHeader(pdev);
    r |= StoresAll(pdev) ? _storeAllPage_finish(pdev) : Booklet(pdev) ? _booklet_finishBook(pdev) : -1;
    r |= SendJobFooter(pdev);
    if (job.hiddenMarkCopy != 0) r |= pdl_ctrl_empty(StoringStream(pdev), KvtStopSpoolTmpFile);
  }
  return r | _pageStoring_dispose(pdev);
}

}  // namespace kvt::render
