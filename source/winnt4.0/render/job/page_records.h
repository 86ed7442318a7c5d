// Set-up and counters of the job, layout and page-control records (the builders that read the
// devmode come with job set-up).
#pragma once

#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {

// Zero the records; -1 for a missing record.
INT jobInfo_jobInfo_init(JobInfo* jobInfo);
INT jobInfo_layoutInfo_init(LayoutInfo* layoutInfo);

// N-up words of LayoutInfo from its N-up (+104) and orientation (+116): columns and rows (+112/+114),
// whether the page turns (+108) and the output direction (+120). An N-up outside the table leaves
// the words and answers FALSE.
BOOL SetNupDividedNumber(LayoutInfo* layoutInfo);
BOOL SetNupNumberGrp(LayoutInfo* layoutInfo);
void SetNupOutPaperDirection(LayoutInfo* layoutInfo);

// The page colour mode 0-3 of PageCtrl; -1 for a larger value.
INT jobInfo_pageColorMode_init(PKVTSTREAM s, DWORD pageColorMode);

// The language version for the application escapes: the version when it lies in the supported
// range and item 0x534 is nonzero, else the lowest version.
DWORD jobInfo_getPDLVersion_forApplink(DWORD version, DWORD item534);

void _pageCtrl_init(PageCtrl* pageCtrl);
void _pageCtrl_initAtJobStart(PageCtrl* pageCtrl);
// A logical page ended: 1 when the sheet is full (pages on the sheet reached the job's N-up).
INT _pageCtrl_nextPage_Logical(PageCtrl* pageCtrl, const JobInfo* jobInfo);
void _pageCtrl_nextPage_Physical(PageCtrl* pageCtrl);
// A physical page starts: after the first, a new sheet when the paper or tray changed or the face
// reached the duplex word.
void _pageCtrl_StartPage_Physical(PageCtrl* pageCtrl, const JobInfo* jobInfo, BOOL paperOrTrayChanged);

constexpr DWORD kLanguageVersionLowest = 0x1010501;
constexpr DWORD kLanguageVersionHighest = 0x1020007;

}  // namespace kvt::stream
