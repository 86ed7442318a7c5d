// Record set-up, N-up words and page counters.
#include "winnt4.0/render/job/page_records.h"

namespace kvt::stream {
namespace {

struct NupShape {
  WORD nup;
  WORD columns;
  WORD rows;
  DWORD turnsPage;
};
// Columns times rows gives the N-up. The page turns where there are twice as many rows as columns:
// 2, 8 and 32.
constexpr NupShape kNupShapes[] = {{1, 1, 1, 0}, {2, 1, 2, 1}, {4, 2, 2, 0}, {8, 2, 4, 1}, {16, 4, 4, 0}, {32, 4, 8, 1}};

const NupShape* Shape(WORD nup) {
  for (const NupShape& shape : kNupShapes)
    if (shape.nup == nup) return &shape;
  return nullptr;
}

}  // namespace

INT jobInfo_jobInfo_init(JobInfo* jobInfo) {
  if (jobInfo == nullptr) return -1;
  *jobInfo = JobInfo{};
  return 0;
}

INT jobInfo_layoutInfo_init(LayoutInfo* layoutInfo) {
  if (layoutInfo == nullptr) return -1;
  *layoutInfo = LayoutInfo{};
  return 0;
}

BOOL SetNupDividedNumber(LayoutInfo* l) {
  const NupShape* shape = Shape(l->nup);
  if (shape == nullptr) return FALSE;
  l->nupColumns = shape->columns;
  l->nupRows = shape->rows;
  return TRUE;
}

BOOL SetNupNumberGrp(LayoutInfo* l) {
  const NupShape* shape = Shape(l->nup);
  if (shape == nullptr) return FALSE;
  l->nupTurnsPage = shape->turnsPage;
  return TRUE;
}

// Needs nupTurnsPage from SetNupNumberGrp first. The turn flips the orientation: 2-up with
// orientation 0 gives 1, with orientation 1 gives 0.
void SetNupOutPaperDirection(LayoutInfo* l) { l->nupOutputDirection = l->nupOrientation ^ l->nupTurnsPage; }

INT jobInfo_pageColorMode_init(PKVTSTREAM s, DWORD pageColorMode) {
  if (pageColorMode > 3) return -1;
  s->pageCtrl.pageColorMode = pageColorMode;
  return 0;
}

DWORD jobInfo_getPDLVersion_forApplink(DWORD version, DWORD item534) {
  const bool supported = version >= kLanguageVersionLowest && version <= kLanguageVersionHighest;
  return supported && item534 != 0 ? version : kLanguageVersionLowest;
}

void _pageCtrl_init(PageCtrl* pageCtrl) { *pageCtrl = PageCtrl{}; }

// Clears only the counters; the job flags, storing state and colour mode stay, unlike with
// _pageCtrl_init.
void _pageCtrl_initAtJobStart(PageCtrl* p) {
  p->sheetNumber = 0;
  p->physicalPagesEnded = 0;
  p->logicalPagesEnded = 0;
  p->logicalPagesOnSheet = 0;
  p->face = 0;
  p->reserved98 = 0;
}

INT _pageCtrl_nextPage_Logical(PageCtrl* p, const JobInfo* jobInfo) {
  ++p->logicalPagesEnded;
  ++p->logicalPagesOnSheet;
  p->reserved98 = 0;
  // The count is not reset here: _pageCtrl_nextPage_Physical does that when the caller ends the
  // physical page.
  return p->logicalPagesOnSheet >= jobInfo->nup ? 1 : 0;
}

void _pageCtrl_nextPage_Physical(PageCtrl* p) {
  p->logicalPagesOnSheet = 0;
  ++p->physicalPagesEnded;
  // Counts the physical pages ended on the current sheet; _pageCtrl_StartPage_Physical compares it
  // with the duplex word.
  ++p->face;
}

void _pageCtrl_StartPage_Physical(PageCtrl* p, const JobInfo* jobInfo, BOOL paperOrTrayChanged) {
  // The first page stays on sheet 0, even when the paper or tray is reported as changed.
  if (p->physicalPagesEnded == 0) return;
  // With duplex = 2 the third page finds face at 2 and opens sheet 1. A paper or tray change opens
  // a sheet even if only one face was used.
  if (paperOrTrayChanged || p->face >= jobInfo->duplex) {
    ++p->sheetNumber;
    p->face = 0;
  }
}

}  // namespace kvt::stream
