/*
 * Builds, checks, hands over and frees the record behind a device context. CreatePdev copies the
 * driver part of a devmode that passed IsUsableDevmode into zeroed memory and readies the stream;
 * the model, printer data and forms are filled in afterwards by its caller. At ResetDC, ResetPdev
 * carries a running document from the old record to the new one and clears the channel, escape
 * blocks and header-footer store it moves in the old record, so that freeing both records releases
 * them once. bValidatePDEV relies on two signatures that CreatePdev sets and FreePdev clears.
 */
#include "winnt4.0/render/pdev/pdev.h"

#include <cstring>

#include "platform/engine/engine.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/escape/header_footer.h"
#include "winnt4.0/render/pdev/form_select.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/pdev/pdev_model.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {

namespace {

constexpr DWORD kPdevAppMarginSize = 10;
constexpr DWORD kPdevItemAppMargin = 0x0183;

// The items a document keeps from the new devmode at ResetDC: orientation, paper, form and tray.
void TakePaperSettings(DEVMODEW* target, const DEVMODEW* from) {
  target->dmOrientation = from->dmOrientation;
  target->dmPaperSize = from->dmPaperSize;
  target->dmPaperLength = from->dmPaperLength;
  target->dmPaperWidth = from->dmPaperWidth;
  target->dmDefaultSource = from->dmDefaultSource;
  std::memcpy(target->dmFormName, from->dmFormName, sizeof(target->dmFormName));
}

// The fax settings a running fax job keeps across ResetDC: cover sheet, sheet kind, sender and the
// two file paths.
constexpr DWORD kFaxItems[] = {0x0176, 0x0177, 0x0178, 0x0179, 0x017B, 0x017C, 0x017D};

// Used for a running fax document whose job is not opened. An item that either PDEV cannot locate
// is skipped, and the new PDEV keeps its own value for it.
void CopyFaxData(Pdev* from, Pdev* to) {
  for (DWORD id : kFaxItems) {
    DWORD size = 0, largest = 0;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (dma_GetInfo(id, nullptr, nullptr, &size, &largest, from->devmode, from->printerData, &source, nullptr,
                    nullptr) != 0 ||
        dma_GetInfo(id, nullptr, nullptr, nullptr, nullptr, to->devmode, to->printerData, &target, nullptr, nullptr) !=
            0 ||
        source == nullptr || target == nullptr) {
      continue;
    }
    // The largest size takes precedence; the plain size serves an item that reports no largest
    // one.
    std::memcpy(target, source, largest != 0 ? largest : size);
  }
}

}  // namespace

void FreeEscapeBlock(EscapeBlock* block) {
  if (block->data != nullptr) EngFreeMem(block->data);
  block->data = nullptr;
  block->size = 0;
}

// The source must be emptied, or both PDEVs would free the same bytes. Target and source must be
// different blocks, because the target is freed first.
void MoveEscapeBlock(EscapeBlock* target, EscapeBlock* source) {
  FreeEscapeBlock(target);
  *target = *source;
  *source = EscapeBlock{};
}

BOOL bValidatePDEV(const Pdev* pdev) {
  return pdev != nullptr && pdev->headSignature == kPdevSignature && pdev->tailSignature == kPdevSignature;
}

// The two sizes together must reach 1540 bytes, the amount CreatePdev copies without a further
// test. Print quality is signed, so the negative DMRES codes are refused along with zero.
bool IsUsableDevmode(const DEVMODEW* devmode) {
  if (devmode == nullptr) return false;
  if (devmode->dmSize != sizeof(DEVMODEW)) return false;
  if (static_cast<DWORD>(devmode->dmSize) + devmode->dmDriverExtra < kDriverDevmodeSize) return false;
  return devmode->dmScale > 0 && devmode->dmPrintQuality > 0;
}

Pdev* CreatePdev(const DEVMODEW* devmode, HANDLE printer, HDEV engineDevice, AppMarginSlot* appMargin) {
  if (!IsUsableDevmode(devmode) || printer == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zeroed memory leaves the handles and pointers null, so FreePdev can also run on a PDEV whose
  // set-up stopped half way.
  auto* pdev = static_cast<Pdev*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(Pdev), kPdevTag));
  if (pdev == nullptr) return nullptr;
  pdev->printerData = static_cast<BYTE*>(EngAllocMem(FL_ZERO_MEMORY, kPrinterDataSize, kPdevTag));
  if (pdev->printerData == nullptr) {
    EngFreeMem(pdev);
    return nullptr;
  }
  pdev->headSignature = kPdevSignature;
  pdev->tailSignature = kPdevSignature;
  pdev->printer = printer;
  pdev->engineDevice = engineDevice;
  // Only the driver's own part is taken; the non-device data stays zero until an escape sends it.
  std::memcpy(pdev->devmode, devmode, kDriverDevmodeSize);
  // The match is exact: only a devmode of 1540 + 10 = 1550 bytes in all carries a margin record.
  const bool longer = devmode->dmDriverExtra == kDriverDevmodeSize + kPdevAppMarginSize - sizeof(DEVMODEW);
  PublicDevmode(pdev)->dmDriverExtra = static_cast<WORD>(kDriverDevmodeSize - sizeof(DEVMODEW));
  if (appMargin != nullptr) {
    *appMargin = AppMarginSlot{};
    // The item is read from the PDEV's own devmode, so this must come after the copy above.
    if (longer && PdevItem(pdev, kPdevItemAppMargin) == 1) {
      appMargin->present = true;
      std::memcpy(appMargin->record, reinterpret_cast<const BYTE*>(devmode) + kDriverDevmodeSize, kPdevAppMarginSize);
    }
  }
  pdev->copies = devmode->dmCopies > 0 ? static_cast<DWORD>(devmode->dmCopies) : 1;
  // The scale is a percentage and the division drops the fraction: 600 at 50 gives 300, 360 at 33
  // gives 118.
  pdev->logicalResolution = devmode->dmPrintQuality * devmode->dmScale / 100;
  pdev->stream.printer = printer;
  pdev->stream.resolution = static_cast<WORD>(devmode->dmPrintQuality);
  stream::psinitbuf(&pdev->stream);
  stream::init_cgs(&pdev->stream);
  EnableMergeImage(pdev);
  return pdev;
}

void FreePdev(Pdev* pdev) {
  if (pdev == nullptr) return;
  stream::init_cgs(&pdev->stream);  // frees the cached clip path
  jobData_disable(pdev->channel);
  FreeEscapeBlock(&pdev->zpkData);
  FreeEscapeBlock(&pdev->extZpkData);
  FreeEscapeBlock(&pdev->zpkJcid);
  FreeHeaderFooter(pdev);
  ReleasePdevFonts(pdev);
  FreeFormMetrics(pdev);
  ClosePdevModel(pdev);
  if (pdev->palette != nullptr) EngDeletePalette(pdev->palette);
  if (pdev->surface != nullptr) EngDeleteSurface(pdev->surface);
  if (pdev->printerData != nullptr) EngFreeMem(pdev->printerData);
  // Cleared before the release, so the record no longer passes bValidatePDEV.
  pdev->headSignature = 0;
  pdev->tailSignature = 0;
  EngFreeMem(pdev);
}

// With no document started and no document events active, only the output-failed flag crosses
// over. A FALSE that comes from jobCtrl_ResetDC is returned after the hand-over, so the old PDEV
// has already given up its channel and blocks.
BOOL ResetPdev(Pdev* oldPdev, Pdev* newPdev) {
  if (!bValidatePDEV(oldPdev) || !bValidatePDEV(newPdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BOOL result = TRUE;
  const DWORD oldFlags = PdevFlags(oldPdev);
  if ((oldFlags & kPdevDocStarted) != 0 || oldPdev->documentEventsActive != 0) {
    // Bytes already made for the document must reach the spooler before the old PDEV goes.
    stream::psflush(&oldPdev->stream);
    newPdev->patternResolution = oldPdev->patternResolution;
    PDL_CopyDEVDATA(oldPdev, newPdev);
    newPdev->jobInfo = oldPdev->jobInfo;
    newPdev->layoutInfo = oldPdev->layoutInfo;
    // The page-control record brings the job flags and the stored-page counts along; the new
    // stream keeps its own printer handle and resolution.
    newPdev->stream.pageCtrl = oldPdev->stream.pageCtrl;
    newPdev->stream.path = oldPdev->stream.path;
    newPdev->documentEventsActive = oldPdev->documentEventsActive;
    newPdev->stampMode = oldPdev->stampMode;
    newPdev->escapeState = oldPdev->escapeState;
    // The channel changes hands: the old PDEV must not free it.
    jobData_disable(newPdev->channel);
    newPdev->channel = oldPdev->channel;
    oldPdev->channel = nullptr;
    MoveEscapeBlock(&newPdev->zpkData, &oldPdev->zpkData);
    MoveEscapeBlock(&newPdev->extZpkData, &oldPdev->extZpkData);
    MoveEscapeBlock(&newPdev->zpkJcid, &oldPdev->zpkJcid);
    FreeHeaderFooter(newPdev);
    newPdev->headerFooter = oldPdev->headerFooter;
    oldPdev->headerFooter = nullptr;
    // The fax decisions and the address block's destinations stay the running job's.
    newPdev->faxInfo = oldPdev->faxInfo;
    newPdev->faxBlockDestinations = oldPdev->faxBlockDestinations;
    if (jobCtrl_isJobOpened(oldPdev)) {
      // Saved before the next copy overwrites it: an opened job keeps its old devmode, and only
      // the paper settings are put back from here.
      DEVMODEW chosen = *PublicDevmode(newPdev);
      std::memcpy(newPdev->devmode, oldPdev->devmode, kDevmodeLongSize);
      TakePaperSettings(PublicDevmode(newPdev), &chosen);
      // An output paper chosen on its own stays the job's; its model record changes hands.
      if (oldPdev->jobInfo.outputFollowsInput == 0) {
        FreeFormPaper(&newPdev->outputForm);
        newPdev->outputForm = oldPdev->outputForm;
        // Leaves the paper record with one owner, since FreePdev releases the old PDEV's forms
        // too.
        oldPdev->outputForm.dddPaper = nullptr;
      }
    } else {
      // The new driver part stands here. Only the 5348 - 1540 = 3808 bytes behind it, which
      // CreatePdev left zero, come from the old PDEV.
      std::memcpy(newPdev->devmode + kDriverDevmodeSize, oldPdev->devmode + kDriverDevmodeSize,
                  kDevmodeLongSize - kDriverDevmodeSize);
      if (oldPdev->isFax != 0) CopyFaxData(oldPdev, newPdev);
    }
    // An open page is not carried over: kPdevPageOpen is missing from the mask.
    PdevFlags(newPdev) |= kPdevContinuesDoc | (oldFlags & (kPdevDocStarted | kPdevFirstPageBegun));
    if (jobCtrl_ResetDC(newPdev, oldPdev) != 0) result = FALSE;
  }
  // A stream that failed stays failed in the PDEV that continues it.
  PdevFlags(newPdev) |= oldFlags & kPdevOutputFailed;
  stream::psinitbuf(&newPdev->stream);
  return result;
}

}  // namespace kvt::render
