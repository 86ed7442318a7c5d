/*
 * Works out whether a stamp, header or footer is due at this page or document end, and where the
 * page and the sheet lie in device pixels. MakePageInfoRecord predicts the page and sheet counts
 * from the stream's counters without changing them, applies the job's stamp settings, then scales
 * the form areas by the devmode's resolution. MarginInset narrows the page area when a page stamp
 * is due.
 */
#include "winnt4.0/render/escape/page_info.h"

#include <utility>

#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/layout/sheet_matrix.h"
#include "winnt4.0/render/pdev/form_metrics.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr float kFormUnitsPerInch = 18432.0f;

// The cast comes first, so the product is formed in floating point and cannot overflow a LONG:
// 9216 units at 600 dpi give 300 pixels.
float Pixels(LONG formUnits, LONG resolution) { return static_cast<float>(formUnits) * resolution / kFormUnitsPerInch; }

// The input paper's margins beyond its centred offsets, in form units, turned with the page.
struct Inset {
  LONG left, top, right, bottom;
};
Inset MarginInset(const Pdev* pdev) {
  const stream::KvtPaperRecord& p = pdev->layoutInfo.inputPaper;
  Inset i{MicronToPSReal(p.leftMargin - p.xOffset), MicronToPSReal(p.topMargin - p.yOffset),
          MicronToPSReal(p.rightMargin - p.xOffset), MicronToPSReal(p.bottomMargin - p.yOffset)};
  // The landscape page's left edge is the portrait top edge (the form's quarter turn).
  if (pdev->layoutInfo.orientation == 1) i = Inset{i.top, i.right, i.bottom, i.left};
  return i;
}

}  // namespace

PageInfoRecord MakePageInfoRecord(const Pdev* pdev, bool atDocumentEnd) {
  PageInfoRecord r{};
  const DWORD flags = pdev->stream.pageCtrl.jobFlags;
  constexpr DWORD kNeeded = kJobStarted | kJobSetUp | kJobPhysicalPageOpen;
  // All three flags must be set; with any one missing the zeroed record goes back.
  if ((flags & kNeeded) != kNeeded) return r;
  const stream::JobInfo& job = pdev->jobInfo;
  const bool pageOpen = (flags & kJobLogicalPageOpen) != 0;
  const bool skipBlank = job.skipBlankPages != 0;
  DWORD n = pdev->stream.pageCtrl.logicalPagesEnded;
  DWORD c = pdev->stream.pageCtrl.physicalPagesEnded;
  // Without an N-up count no page ends a sheet.
  const DWORD nup = job.nup != 0 ? job.nup : 0xFFFFFFFFu;
  bool sheet;
  bool page;
  if (!atDocumentEnd) {
    // The ending page is not in the counter yet. With 4 pages to a sheet and 3 ended, n becomes 4,
    // the sheet is full and c moves on too.
    ++n;
    const bool full = n % nup == 0;
    if (full) ++c;
    sheet = full && (!skipBlank || pageOpen);
    page = true;
  } else {
    // A partly filled last sheet still gets its marks: 5 pages at 4 to a sheet leave a remainder
    // of 1.
    if (n % nup != 0) {
      ++c;
      sheet = true;
    } else {
      // This takes up the full sheet that the page-end branch passes over when blank pages are
      // skipped and no logical page is open.
      sheet = skipBlank && !pageOpen;
    }
    page = false;
  }
  // When only the first is stamped, n == 1 picks the first logical page and c == 1 the first
  // sheet.
  const bool everyPage = job.stampFirstPage == 0;
  page = page && job.stampEveryPage != 0 && (everyPage || n == 1);
  r.headerFooter = sheet ? job.headerFooter : 0;
  r.sheetStamp = sheet && job.stampEverySheet != 0 && (everyPage || c == 1) ? 1 : 0;
  r.pageStamp = page ? 1 : 0;

  const LONG resolution = PublicDevmode(pdev)->dmPrintQuality;
  const FormMetrics& form = pdev->currentForm;
  LONG left = form.imageableLeft, top = form.imageableTop, right = form.imageableRight, bottom = form.imageableBottom;
  if (page) {
    const Inset i = MarginInset(pdev);
    left += i.left;
    top += i.top;
    right -= i.right;
    bottom -= i.bottom;
  }
  r.pageLeft = Pixels(left, resolution);
  r.pageTop = Pixels(top, resolution);
  r.pageRight = Pixels(right, resolution);
  r.pageBottom = Pixels(bottom, resolution);
  const FormMetrics& out = pdev->outputForm;
  r.sheetLeft = Pixels(out.imageableLeft, resolution);
  r.sheetTop = Pixels(out.imageableTop, resolution);
  r.sheetRight = Pixels(out.imageableRight, resolution);
  r.sheetBottom = Pixels(out.imageableBottom, resolution);
  // Orientation 1 exchanges the axes, so a left of 10 and a top of 20 become 20 and 10.
  if (layout::GetOutputPaperOrient(&job, &pdev->layoutInfo) == 1) {
    std::swap(r.sheetLeft, r.sheetTop);
    std::swap(r.sheetRight, r.sheetBottom);
  }
  return r;
}

}  // namespace kvt::render
