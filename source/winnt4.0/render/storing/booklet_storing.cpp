// Booklet storing and replay: every page of a booklet is stored, then each sheet face asks back the
// two pages that fold next to each other, each placed on its half.
#include <algorithm>
#include <vector>

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/doc/white_pages.h"
#include "winnt4.0/render/geometry/booklet.h"
#include "winnt4.0/render/geometry/booklet_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/storing/page_storing.h"
#include "winnt4.0/render/storing/storing_run.h"

namespace kvt::render {

using namespace kvt::stream;
using namespace storing;

namespace {

constexpr DWORD kBookletTypeCut = 1;      // partitions of at most a number of sheets
constexpr DWORD kBookletTypeSession = 2;  // a booklet finished every threshold sheets
constexpr DWORD kBindingTurned = 2;
constexpr DWORD kBannerCoverTray = 1;
constexpr DWORD kCapPageOrderForward = 0x400;
constexpr WORD kBlankOtherPage = 0xFF9C;  // -100: the other half is blank
// Two halves on each of the two faces.
constexpr LONG kPagesPerSheet = 4;

PageCtrl& Ctrl(Pdev* pdev) { return pdev->stream.pageCtrl; }

// The booklet road handles one page per half only, so posters and N-up layouts are turned away.
bool BookletOnOneUp(Pdev* pdev) { return Booklet(pdev) && !Poster(pdev) && pdev->layoutInfo.nup == 1; }

// One page on its half of the current face.
INT OutputHalf(Pdev* pdev, WORD page, DWORD side, DWORD flags, WORD otherPage, WORD further) {
  // The matrix is built from the layout the page was stored with, not from the current one. If any
  // of the three steps fails, nothing is sent for this half.
  LayoutInfo layout{};
  BookletParams params{};
  float matrix[6] = {};
  const BOOL turned = pdev->layoutInfo.bookletBinding == kBindingTurned;
  if (StoredLayout(pdev, page, &layout) != 0 || _set_bookletParams(&params, &layout, side, turned, page) != 0 ||
      booklet_getLayoutMatrics(matrix, &params) != 0) {
    return -1;
  }
  return pdl_ctrl_output_aStoredPage_withOtherPageColor(&pdev->stream, page, flags, matrix, otherPage,
                                                        pdev->jobInfo.colorMode, further);
}

// The booklets of a type-2 job that stored all its pages: threshold sheets each; with a banner sheet
// kept simplex the first booklet, which starts at page 0, has two pages fewer. Together they hold
// exactly the stored pages.
INT OutputSessions(Pdev* pdev, WORD f, WORD n) {
  const JobInfo& job = pdev->jobInfo;
  // With a threshold of 5 a booklet holds 20 pages. For 45 pages from page 0 the ranges are 0-19,
  // 20-39 and 40-44; with a simplex banner the first loses two pages and they become 0-17, 18-37
  // and 38-44.
  const LONG p = kPagesPerSheet * job.bookletThreshold;
  if (p <= 0) return -1;
  const LONG shortFirst = job.bannerSimplex != 0 && f == 0 ? 2 : 0;
  // Pages left after the first booklet. The floor of 0 covers a job shorter than one booklet,
  // which then gives a count of 1.
  const LONG rest = std::max<LONG>(0, n - (p - shortFirst));
  const LONG count = 1 + (rest + p - 1) / p;
  const LONG end = LONG{f} + n - 1;
  INT r = 0;
  for (LONG i = 0; i < count; ++i) {
    // Reverse order changes which booklet goes out first, not where the booklets are cut.
    const LONG k = Reverse(pdev) ? count - 1 - i : i;
    const LONG first = k == 0 ? f : f + k * p - shortFirst;
    const LONG last = std::min(first + p - 1 - (k == 0 ? shortFirst : 0), end);
    if (first > last) return -1;
    r |= _outputStoredPage_forBookletWithPage(pdev, static_cast<WORD>(first), static_cast<WORD>(last));
  }
  return r;
}

INT OutputPartitions(Pdev* pdev, WORD f, WORD n) {
  const JobInfo& job = pdev->jobInfo;
  // Called twice: without a list it returns the number of partitions, with one it fills the list
  // and returns 0.
  const int count = booklet_getBookletPartitionList(n, Reverse(pdev), job.bookletThreshold, nullptr);
  if (count < 1) return -1;
  std::vector<BookletPartition> list(static_cast<size_t>(count));
  if (booklet_getBookletPartitionList(n, Reverse(pdev), job.bookletThreshold, list.data()) != 0) return -1;
  INT r = 0;
  for (const BookletPartition& part : list) {
    // Partitions are counted from 0, so the first stored page is added to both ends.
    r |= _outputStoredPage_forBookletWithPage(pdev, static_cast<WORD>(f + part.first), static_cast<WORD>(f + part.last));
  }
  return r;
}

}  // namespace

// Every booklet page calls this first. An active run is left alone, so only the first page of a
// run sets it up and fixes the page order.
INT _booklet_startBook(Pdev* pdev) {
  if (RunActive(pdev)) return 0;
  if (Poster(pdev) || pdev->layoutInfo.nup != 1) return -1;
  if (SetUpRun(pdev, kPagesPerJobRun) != 0) return -1;
  pdev->jobInfo.bookletPageOrder = PdevCapability(pdev, kCapPageOrderForward) ? 0 : 1;
  return 0;
}

// Needs the run from _booklet_startBook and no page still being stored.
INT _booklet_startPage(Pdev* pdev) {
  if (!BookletOnOneUp(pdev) || !RunActive(pdev) || PageStored(pdev)) return -1;
  const PageCtrl& c = Ctrl(pdev);
  // Pages are stored without gaps.
  if (CurrentPage(pdev) != c.firstStoredPage + c.storedPages) return -1;
  return StartStoredPage(pdev, kStoreKindBooklet);
}

// A job that stores all its pages ends them through _storeAllPage_endPage instead and is refused
// here.
INT _booklet_endPage(Pdev* pdev) {
  if (!BookletOnOneUp(pdev) || StoresAll(pdev) || !PageStored(pdev)) return -1;
  INT r = pdl_ctrl_pageStoring_stop(&pdev->stream, CurrentPage(pdev));
  const JobInfo& job = pdev->jobInfo;
  // Other booklet types wait for the end of the job; only a session booklet can go out between
  // pages.
  if (r != 0 || job.bookletType != kBookletTypeSession) return r;
  const PageCtrl& c = Ctrl(pdev);
  const LONG last = LONG{c.firstStoredPage} + c.storedPages - 1;
  // A result of 1 means the stored pages complete a session. They are replayed and the run is
  // disposed, so the next page's _booklet_startBook sets up a new one.
  if (booklet_checkSession(c.firstStoredPage, last, job.bookletThreshold, job.bannerSimplex) != 1) return 0;
  r |= _booklet_finishBook(pdev);
  return r | _pageStoring_dispose(pdev);
}

// No active run is not a failure: the last session may have been replayed and disposed at its
// final page.
INT _booklet_finishBook(Pdev* pdev) {
  if ((Ctrl(pdev).jobFlags & kJobStarted) == 0 || !BookletOnOneUp(pdev)) return -1;
  return RunActive(pdev) ? _outputStoredPage_forBooklet(pdev) : 0;
}

INT _outputStoredPage_forBooklet(Pdev* pdev) {
  const PageCtrl& c = Ctrl(pdev);
  const WORD f = c.firstStoredPage;
  const WORD n = c.storedPages;
  if (n == 0) return 0;
  const JobInfo& job = pdev->jobInfo;
  // Only a job that stored everything still has to be split into sessions here; otherwise
  // _booklet_endPage has already sent each full session, and what remains is one booklet.
  if (StoresAll(pdev) && job.bookletType == kBookletTypeSession) return OutputSessions(pdev, f, n);
  if (job.bookletType == kBookletTypeCut) return OutputPartitions(pdev, f, n);
  return _outputStoredPage_forBookletWithPage(pdev, f, static_cast<WORD>(f + n - 1));
}

// Replays the inclusive range first to last as one booklet, face by face. Replay errors are
// collected while the remaining faces still go out, but a page lookup that fails stops at once.
INT _outputStoredPage_forBookletWithPage(Pdev* pdev, WORD first, WORD last) {
  const PageCtrl& c = Ctrl(pdev);
  if ((c.jobFlags & kJobStarted) == 0 || first > last || c.storedPages == 0) return -1;
  // Only stored pages can come back.
  if (first < c.firstStoredPage || LONG{last} >= LONG{c.firstStoredPage} + c.storedPages) return -1;
  const JobInfo& job = pdev->jobInfo;
  const BOOL cover = job.bannerSimplex != 0;
  const LONG faces = booklet_getNumOfPaperSurfaces(first, last, cover);
  if (faces < 1) return -1;
  const LONG binding = pdev->layoutInfo.bookletBinding;
  // The two settings cancel out: the order is TRUE when exactly one of bookletPageOrder and
  // reverse output is set.
  const BOOL order = (job.bookletPageOrder != 0) != Reverse(pdev);
  INT r = 0;
  for (LONG face = 0; face < faces; ++face) {
    const LONG pages[2] = {booklet_getLogicalPage(first, last, face, binding, 0, order, cover),
                           booklet_getLogicalPage(first, last, face, binding, 1, order, cover)};
    // Checked before the casts to WORD below, which would turn -1 into page 65535. A blank half
    // has its own mark, kBlankHalf.
    if (pages[0] == -1 || pages[1] == -1) return -1;
    const auto isPage = [&](LONG page) { return pages[0] == page || pages[1] == page; };
    // Page numbers are those of the job, not of the booklet, so a later booklet that lacks pages 0
    // and 1 never takes the banner tray. Page 1 counts only when the banner is not simplex.
    const bool coverFace = job.bannerMode == kBannerCoverTray && (isPage(0) || (!cover && isPage(1)));
    const WORD further = coverFace ? InputBinArgument(pdev, job.bannerTray) : kNoPage;
    const bool blank[2] = {pages[0] == kBlankHalf, pages[1] == kBlankHalf};
    // Nothing is replayed for a face with two blank halves; a white page stands in for it only
    // when the order is FALSE.
    if (blank[0] && blank[1]) {
      if (!order) r |= OutputWhitePage(pdev, pdev->layoutInfo.currentTray);
      continue;
    }
    if (blank[0] || blank[1]) {
      // The half that holds the page: side 1 when the first half is blank.
      const DWORD side = blank[0] ? 1 : 0;
      r |= OutputHalf(pdev, static_cast<WORD>(pages[side]), side, kReplayBookletLoneHalf, kBlankOtherPage, further);
      continue;
    }
    // The face starts with its higher page and is shown with its lower one.
    const DWORD high = pages[0] > pages[1] ? 0 : 1;
    const WORD highPage = static_cast<WORD>(pages[high]);
    const WORD lowPage = static_cast<WORD>(pages[1 - high]);
    r |= OutputHalf(pdev, highPage, high, kReplayBookletFirstHalf, lowPage, further);
    r |= OutputHalf(pdev, lowPage, 1 - high, kReplayBookletSecondHalf, highPage, further);
  }
  return r;
}

}  // namespace kvt::render
