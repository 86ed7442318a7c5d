// Fax job control: on a fax device a job may begin with a send sheet (kvtspool fills in its text from
// the fax address block), consist of the send sheet alone, or be repeated once per destination. The
// printer interface hands the address block over by escape; kvtrender checks that it is whole and
// passes it on (FF D9), and marks where each destination's job begins and ends. 0 or -1.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

// The escape's entry: -1 for a missing argument, else faxCtrl_setFaxInfo's answer.
INT jobCtrl_setFaxInfo(Pdev* pdev, DWORD size, const BYTE* block);
// Only for a fax device (else 0 and nothing written). The block must be whole: its tag, a count of 1 to
// 86 destinations that devmode item 0x17C repeats, and exactly the bytes of its header and records;
// else -1 and nothing is written. Writes FF FC, FF DF and FF D9 in this order.
INT faxCtrl_setFaxInfo(Pdev* pdev, DWORD size, const BYTE* block);
// Fills the fax information record from the devmode.
INT faxctrl_initJobStart(Pdev* pdev);
// The send sheet's paper from the model's paper 9; argument and dimensions are optional.
INT faxctrl_GetSheetPaperInfo(Pdev* pdev, stream::KvtPaperRecord* paper, BYTE* argument, float dimensions[2]);
// Job set-up: FF E0 with the send sheet's paper for a fax job with a send sheet.
INT _faxSheetPaper_pdl(Pdev* pdev);
// The devmode's output paper as the first paper of a job repeated per destination.
INT _faxctrl_setFirstPaper(Pdev* pdev);
// The send sheet as a page of its own; the job's real layout is back in place on every path.
INT _faxctrl_SendSheetPage(Pdev* pdev);
// Document end of a job repeated per destination, all pages stored: one header and send sheet per
// destination, the stored pages and the footer in the first destination's job only.
INT _faxctrl_RepeatSendJob(Pdev* pdev);
// The job header's part of a fax job; the caller's job header has been written when needed.
INT FaxJobSetUp(Pdev* pdev);

// Whether the job is a fax job with a send sheet, with the send sheet alone, repeated per destination.
bool FaxHasSendSheet(const Pdev* pdev);
bool FaxSendSheetOnly(const Pdev* pdev);
bool FaxRepeatsJob(const Pdev* pdev);

}  // namespace kvt::render
