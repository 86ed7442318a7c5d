#include "winnt4.0/render/doc/doc_entries.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {

namespace {

// The resolution patterns are made at, unless the devmode asks for the print quality.
constexpr DWORD kItemPatternResolution = 0x015C;

// The surface's PDEV, or null with last error 87 when it is not a valid one.
Pdev* ValidPdev(SURFOBJ* surface) {
  if (surface == nullptr) return nullptr;
  Pdev* pdev = PdevOf(surface->dhpdev);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return pdev;
}

}  // namespace

BOOL DDI_DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD) {
  Pdev* pdev = ValidPdev(surface);
  if (pdev == nullptr) return FALSE;
  PdevFlags(pdev) |= kPdevDocStarted;
  if ((PdevFlags(pdev) & kPdevContinuesDoc) != 0) return TRUE;  // the job already runs
  INT r = jobCtrl_Enable(pdev);
  if (r == 0) r = jobCtrl_StartDoc(pdev, documentName);
  PdevFlags(pdev) &= ~(kPdevFirstPageBegun | kPdevPageOpen);
  if (r != 0) {
    // Nothing of this document may reach the spooler after a failed start.
    PdevFlags(pdev) |= kPdevOutputFailed;
    return FALSE;
  }
  return TRUE;
}

BOOL DDI_DrvStartPage(SURFOBJ* surface) {
  Pdev* pdev = ValidPdev(surface);
  if (pdev == nullptr) return FALSE;
  DWORD& flags = PdevFlags(pdev);
  if ((flags & kPdevOutputFailed) != 0) return FALSE;
  if ((flags & kPdevPageOpen) != 0) return TRUE;
  BOOL result = TRUE;
  if (!jobCtrl_isJobOpened(pdev)) {
    INT r = stream::kvt_setdevmode(&pdev->stream, pdev->devmode, kDevmodeLongSize);
    r |= stream::kvt_setdocname(&pdev->stream, pdev->jobInfo.documentName);
    pdev->patternResolution = static_cast<WORD>(PdevItem(pdev, kItemPatternResolution));
    flags |= kPdevFirstPageBegun;
    result = r == 0;
  }
  stream::init_cgs(&pdev->stream);
  flags |= kPdevPageOpen;
  flags &= ~kPdevContinuesDoc;
  return result;
}

BOOL DDI_DrvSendPage(SURFOBJ* surface) {
  Pdev* pdev = ValidPdev(surface);
  if (pdev == nullptr) return FALSE;
  const bool aborted = (JobFlags(pdev) & kJobAborted) != 0;
  // An image run still open ends before the page does.
  const INT r = aborted ? 0 : (SendMergeImage(pdev) ? jobCtrl_EndPage(pdev) : -1);
  PdevFlags(pdev) &= ~kPdevPageOpen;
  return aborted || (r == 0 && !stream::StreamFailed(&pdev->stream));
}

BOOL DDI_DrvEndDoc(SURFOBJ* surface, ULONG flags) {
  Pdev* pdev = ValidPdev(surface);
  if (pdev == nullptr) return FALSE;
  BOOL result = TRUE;
  if ((flags & ED_ABORTDOC) != 0) {
    jobCtrl_AbortDoc(pdev);
    // The aborted job's data goes with it.
    jobData_disable(pdev->channel);
    pdev->channel = nullptr;
  } else {
    INT r = 0;
    if ((PdevFlags(pdev) & kPdevFirstPageBegun) != 0) r |= jobCtrl_EndDoc(pdev);
    r |= jobCtrl_Disable(pdev);
    if (!stream::psflush(&pdev->stream)) r = -1;
    result = r == 0 && !stream::StreamFailed(&pdev->stream);
  }
  // The device forgets downloaded glyphs with its job: the next document starts with an empty memory.
  page_ReleaseFontCache_pdl(pdev);
  PdevFlags(pdev) &= ~(kPdevDocStarted | kPdevFirstPageBegun | kPdevContinuesDoc);
  return result;
}

}  // namespace kvt::render
