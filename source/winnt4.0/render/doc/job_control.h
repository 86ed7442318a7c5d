// Job control: the job flags and the calls through which the document and page entries, the drawing
// gate and the escapes drive a job. The job set-up is written lazily, at the first drawing call or the
// first page end, so that escapes sent after the document start still reach the job. 0 or -1.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// Job flags: the first word of the page-control record.
constexpr DWORD kJobStarted = 0x1;
constexpr DWORD kJobSetUp = 0x2;
constexpr DWORD kJobPhysicalPageOpen = 0x4;
constexpr DWORD kJobLogicalPageOpen = 0x8;
constexpr DWORD kJobReadPaperAgain = 0x40;
constexpr DWORD kJobAborted = 0x8000;

// Timing points of 'E','P'.
constexpr BYTE kTimingPhysicalPageStart = 2;
constexpr BYTE kTimingPhysicalPageEnd = 3;
constexpr BYTE kTimingLogicalPageEnd = 4;
constexpr BYTE kTimingJobEnd = 5;

INT jobCtrl_Enable(Pdev* pdev);
INT jobCtrl_Disable(Pdev* pdev);
INT jobCtrl_StartDoc(Pdev* pdev, const WCHAR* documentName);
INT jobCtrl_SetDocInfo(Pdev* pdev);
INT jobCtrl_StartPage(Pdev* pdev);
INT jobCtrl_EndPage(Pdev* pdev);
INT jobCtrl_EndDoc(Pdev* pdev);
INT jobCtrl_AbortDoc(Pdev* pdev);
INT jobCtrl_informStartDDI(Pdev* pdev);
INT jobCtrl_ResetDC(Pdev* newPdev, Pdev* oldPdev);
BOOL jobCtrl_isJobStarted(Pdev* pdev);
// Stamp and header drawing by the printer interface inside an open physical page.
INT jobCtrl_setStampDrawMode(Pdev* pdev, BOOL stamp, BOOL header);
BOOL jobCtrl_isStampDrawMode(Pdev* pdev);
BOOL jobCtrl_isJobOpened(Pdev* pdev);
// The job header ('E','A' and what the job's settings add) and the job footer.
INT SendJobHeader(Pdev* pdev);
INT SendJobFooter(Pdev* pdev);
// After a physical page, white or drawn: the sheet's counters move on to the next face or sheet.
void AdvancePageCounters(Pdev* pdev);

}  // namespace kvt::render
