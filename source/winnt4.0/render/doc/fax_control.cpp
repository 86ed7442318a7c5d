/*
 * Writes the fax parts of a job into the PDEV's stream: the fax settings, the address block, the
 * send sheet and the repetition of the job for each destination. faxCtrl_setFaxInfo comes first,
 * since it fills pdev->faxInfo from the devmode and the later steps choose their path by it. The
 * send sheet borrows pdev->layoutInfo while it is drawn and puts the job's layout back afterwards.
 * Results are 0 for success and nonzero for failure, and within a sequence the first failure stops
 * further writing.
 */
#include "winnt4.0/render/doc/fax_control.h"

#include <cstring>

#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_records.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_records.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/layout/page_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/storing/page_storing.h"

namespace kvt::render {

using namespace kvt::stream;

namespace {

constexpr DWORD kItemSendSheetOnly = 0x017D;
constexpr DWORD kItemSendSheet = 0x0178;
constexpr DWORD kItemUserForm = 0x0179;
constexpr DWORD kItemOneJobForAll = 0x017B;
constexpr DWORD kItemDestinations = 0x017C;
constexpr DWORD kItem708 = 0x0708;
constexpr WORD kSheetPaperId = 9;
constexpr DWORD kFormUser = 2;
constexpr DWORD kFormDefault = 1;
constexpr WORD kSheetResolution = 600;
constexpr BYTE kSheetColorMode = 1;
constexpr WORD kNoPortraitArgument = 0xFFFF;

KvtStream* S(Pdev* pdev) { return &pdev->stream; }
INT Ok(BOOL written) { return written ? 0 : -1; }
WORD BlockCount(const BYTE* block) { return static_cast<WORD>(block[16] | block[17] << 8); }

// A block the stream may carry: its tag, 1 to 86 destinations and exactly their bytes.
bool IsWholeBlock(const BYTE* block, DWORD size) {
  // The size test has to come first, as the tag and the count at bytes 16 and 17 are read from the
  // block after it.
  if (block == nullptr || size < kFaxAddressHeaderSize) return false;
  if (std::memcmp(block, kFaxAddressTag, sizeof(kFaxAddressTag)) != 0) return false;
  const WORD count = BlockCount(block);
  return count >= 1 && count <= kFaxMaxDestinations && size == FaxAddressInfoSize(count);
}

// Sends the leading bytes of FaxInfo as they lie in memory, so the order and size of its fields
// are part of the stream format.
INT WriteFaxInfo(Pdev* pdev) {
  DWORD words[kFaxInfoWords];
  std::memcpy(words, &pdev->faxInfo, sizeof(words));
  return pdl_ctrl_SetFaxInfo(S(pdev), words);
}

// The copy of the job's layout the send sheet is drawn with: one portrait page at 600 dpi, no
// binding, zoom, N-up or position adjustment.
LayoutInfo SheetLayout(const LayoutInfo& real, const KvtPaperRecord& sheetPaper) {
  // Starts from a full copy, so every field not reset below keeps the job's value. The output
  // paper is set later, in SheetPageBody.
  LayoutInfo l = real;
  l.inputPaper = sheetPaper;
  l.orientation = 0;
  l.duplexBinding = 0;
  l.bindingSide = 0;
  l.bindingMarginFront = 0;
  l.bindingMarginBack = 0;
  l.zoom = 0;
  l.nupOrder = 0;
  l.nupTurnsPage = 0;
  l.nupOrientation = 0;
  l.nupOutputDirection = 0;
  l.positionAdjust = 0;
  l.positionAdjustX = 0;
  l.positionAdjustY = 0;
  l.nup = 1;
  l.nupColumns = 1;
  l.nupRows = 1;
  l.resolutionX = kSheetResolution;
  l.resolutionY = kSheetResolution;
  return l;
}

// Works from pdev->layoutInfo, so the caller has to put the wanted layout there first.
INT WritePageTransform(Pdev* pdev) {
  layout::Matrix m{};
  if (layout::SetPageMatrixByLayoutInfo(&m, &pdev->layoutInfo, 0, 0) != 0) return -1;
  const FLOATL matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  return pdl_ctrl_setcoordinate(S(pdev), matrix);
}

struct SheetPaper {
  KvtPaperRecord record;
  BYTE argument;
  float width, length;
};

// Step 3 of the send sheet: which paper the sheet goes out on.
INT ChooseSheetOutput(Pdev* pdev, SheetPaper* out) {
  const FaxInfo& fax = pdev->faxInfo;
  // A sheet sent alone or drawn with the user's form goes out on the model's sheet paper, with
  // both dimensions 0.
  if (fax.sendSheetOnly != 0 || fax.sendSheetForm == kFormUser) {
    float dims[2] = {};
    out->record = KvtPaperRecord{};
    if (faxctrl_GetSheetPaperInfo(pdev, &out->record, &out->argument, dims) != 0) return -1;
    out->width = dims[0];
    out->length = dims[1];
    return 0;
  }
  // A repeated job uses the paper kept by _faxctrl_setFirstPaper, which must have run before; the
  // layout's output paper may since have changed to that of a later page.
  if (fax.jobPerDestination != 0) {
    *out = SheetPaper{fax.firstPaper, fax.firstPaperArgument, fax.firstPaperWidth, fax.firstPaperLength};
    return 0;
  }
  PaperArgument argument{};
  if (!GetPaperArgument(pdev, pdev->layoutInfo.outputPaper, &argument)) return -1;
  *out = SheetPaper{pdev->layoutInfo.outputPaper, argument.code, argument.width, argument.length};
  return 0;
}

// Steps 2 to 11 of the send sheet, with the sheet's layout in the PDEV from step 7 on.
INT SheetPageBody(Pdev* pdev, const LayoutInfo& real, LayoutInfo* sheet) {
  DWORD& flags = JobFlags(pdev);
  flags |= kJobPhysicalPageOpen;
  SheetPaper paper{};
  if (ChooseSheetOutput(pdev, &paper) != 0) return -1;
  sheet->outputPaper = paper.record;
  INT r = pdl_ctrl_startpage(S(pdev), kSheetColorMode, 0, paper.argument, paper.width, paper.length);
  const JobInfo& job = pdev->jobInfo;
  // The draw mode is sent only when both settings are known; -1 in either one leaves it out.
  if (r == 0 && job.thinLineMode != -1 && job.subpathMode != -1) {
    r = Ok(kvt_SetCureDrawMode(S(pdev), job.thinLineMode == 1, job.subpathMode == 1));
  }
  flags |= kJobLogicalPageOpen;
  if (r == 0) r = Ok(kvt_timeout(S(pdev), kTimingPhysicalPageStart));
  const DWORD form = pdev->faxInfo.sendSheetForm;
  // The user's form goes out before the sheet's transform is written, the default form after it.
  if (r == 0 && form == kFormUser) r = pdl_ctrl_empty(S(pdev), KvtSendsheetUserForm);
  if (r != 0) return r;
  pdev->layoutInfo = *sheet;
  r = WritePageTransform(pdev);
  if (r == 0 && form == kFormDefault) r = pdl_ctrl_empty(S(pdev), KvtSendsheetDefault);
  // The default form is drawn at 600 dpi, but the strings use the job's resolution. Only the
  // resolution goes back here; the rest of the sheet's layout stays, and the transform is written
  // again to match.
  pdev->layoutInfo.resolutionX = real.resolutionX;
  pdev->layoutInfo.resolutionY = real.resolutionY;
  if (r == 0) r = WritePageTransform(pdev);
  if (r == 0) r = pdl_ctrl_empty(S(pdev), KvtSendsheetString);
  if (r == 0) r = Ok(kvt_timeout(S(pdev), kTimingLogicalPageEnd));
  flags &= ~(kJobLogicalPageOpen | kJobReadPaperAgain);
  if (r == 0) r = pdl_ctrl_showpage(S(pdev));
  if (r == 0) r = pdl_ctrl_endpage(S(pdev));
  if (r == 0) r = Ok(kvt_timeout(S(pdev), kTimingPhysicalPageEnd));
  return r;
}

// One destination's job of a repeated job (steps 1 to 4); FF E5 is the caller's.
INT DestinationJob(Pdev* pdev, WORD destination) {
  INT r = pdl_ctrl_GetAddressInfo(S(pdev), destination);
  if (r == 0) r = pdl_ctrl_empty(S(pdev), KvtOpenPrinter);
  if (r == 0) r = SendJobHeader(pdev);
  if (r == 0 && FaxHasSendSheet(pdev)) r = _faxctrl_SendSheetPage(pdev);
  // Only destination 0 goes on to the steps below; the others end after their header and sheet.
  if (r != 0 || destination != 0) return r;
  r = pdl_ctrl_empty(S(pdev), KvtCloseFaxHeader);
  if (r == 0) r = _storeAllPage_finish(pdev);
  if (r == 0) r = SendJobFooter(pdev);
  return r;
}

}  // namespace

bool FaxHasSendSheet(const Pdev* pdev) { return pdev->faxInfo.faxDevice != 0 && pdev->faxInfo.sendSheet != 0; }
bool FaxSendSheetOnly(const Pdev* pdev) { return pdev->faxInfo.faxDevice != 0 && pdev->faxInfo.sendSheetOnly != 0; }
bool FaxRepeatsJob(const Pdev* pdev) { return pdev->faxInfo.faxDevice != 0 && pdev->faxInfo.jobPerDestination != 0; }

// Rejects null arguments and a zero size before faxCtrl_setFaxInfo, which uses pdev without a
// test.
INT jobCtrl_setFaxInfo(Pdev* pdev, DWORD size, const BYTE* block) {
  if (pdev == nullptr || block == nullptr || size == 0) return -1;
  return faxCtrl_setFaxInfo(pdev, size, block);
}

INT faxCtrl_setFaxInfo(Pdev* pdev, DWORD size, const BYTE* block) {
  if (pdev->isFax == 0) return 0;
  // The block goes into the stream as it came: only a whole block whose destinations the devmode
  // agrees with may, and the job is repeated no more often than it holds destinations.
  if (!IsWholeBlock(block, size) || PdevEffective(pdev, kItemDestinations) != BlockCount(block)) return -1;
  // Must come before WriteFaxInfo, which sends the faxInfo fields set here. The count kept next
  // bounds the loop of _faxctrl_RepeatSendJob.
  faxctrl_initJobStart(pdev);
  pdev->faxBlockDestinations = BlockCount(block);
  INT r = kvt_setdevmode(S(pdev), pdev->devmode, kDevmodeLongSize);
  if (r == 0) r = WriteFaxInfo(pdev);
  if (r == 0) r = pdl_ctrl_CreateAddressInfo(S(pdev), block, size);
  return r;
}

INT faxctrl_initJobStart(Pdev* pdev) {
  FaxInfo& fax = pdev->faxInfo;
  fax.sendSheetOnly = PdevEffective(pdev, kItemSendSheetOnly) == 1 ? 1 : 0;
  fax.sendSheet = PdevEffective(pdev, kItemSendSheet) == 1 ? 1 : 0;
  fax.sendSheetForm = fax.sendSheet == 0 ? 0 : PdevEffective(pdev, kItemUserForm) != 0 ? kFormUser : kFormDefault;
  fax.destinations = static_cast<WORD>(PdevEffective(pdev, kItemDestinations));
  // The job is repeated only if the one-job item is 0, there are at least two destinations, and a
  // sheet goes with the document: 3 destinations with a sheet give 1, a single destination gives
  // 0.
  fax.jobPerDestination = PdevEffective(pdev, kItemOneJobForAll) == 0 && fax.destinations >= 2 &&
                                  fax.sendSheet != 0 && fax.sendSheetOnly == 0
                              ? 1
                              : 0;
  fax.item708 = PdevEffective(pdev, kItem708) == 1 ? 1 : 0;
  return 0;
}

// Fills the record from the model's paper 9. The caller's paper is written only on success, while
// argument and dimensions may be null.
INT faxctrl_GetSheetPaperInfo(Pdev* pdev, KvtPaperRecord* paper, BYTE* argument, float dimensions[2]) {
  if (pdev == nullptr || paper == nullptr || pdev->ddd == nullptr) return -1;
  DddRecordHeader* found = nullptr;
  if (ddd_GetDataByIDX(FALSE, pdev->ddd->main, pdev->ddd->linked, DDD_CAT_PAPER, kSheetPaperId, 0, &found) != DDD_OK ||
      found == nullptr) {
    return -1;
  }
  const auto* model = reinterpret_cast<const DddPaperData*>(found);
  const bool hasMargins = model->marginRef != 0;
  KvtPaperRecord r{};
  r.paper = kSheetPaperId;
  r.width = model->paperLower.x;
  r.length = model->paperLower.y;
  r.imageableWidth = model->imageableLower.x;
  r.imageableLength = model->imageableLower.y;
  // Centres the imageable area, rounding the offset up: width 4960 with 4761 imageable gives (199
  // + 1) / 2 = 100.
  r.xOffset = static_cast<WORD>((r.width - r.imageableWidth + 1) / 2);
  r.yOffset = static_cast<WORD>((r.length - r.imageableLength + 1) / 2);
  r.leftMargin = model->marginFirst.x;
  r.rightMargin = model->marginSecond.x;
  r.topMargin = model->marginSecond.y;
  r.bottomMargin = model->marginFirst.y;
  // Taken out before ddd_Free, since model points into the record it releases. The margin test
  // waits until after the release, so a failure there does not leak the record.
  const WORD portraitArgument = model->portraitArgument;
  ddd_Free(&found);
  if (!hasMargins) return -1;
  *paper = r;
  if (argument != nullptr) *argument = static_cast<BYTE>(portraitArgument != kNoPortraitArgument ? portraitArgument : 0);
  if (dimensions != nullptr) dimensions[0] = dimensions[1] = 0;
  return 0;
}

INT _faxSheetPaper_pdl(Pdev* pdev) {
  if (!FaxHasSendSheet(pdev)) return 0;
  KvtPaperRecord paper{};
  if (faxctrl_GetSheetPaperInfo(pdev, &paper, nullptr, nullptr) != 0) return -1;
  DWORD words[kSheetPaperWords];
  std::memcpy(words, &paper, sizeof(words));
  return pdl_ctrl_SetSheetPaper(S(pdev), words);
}

// Keeps the current output paper with its argument and size for ChooseSheetOutput; a failed lookup
// leaves the earlier values untouched.
INT _faxctrl_setFirstPaper(Pdev* pdev) {
  FaxInfo& fax = pdev->faxInfo;
  PaperArgument argument{};
  if (!GetPaperArgument(pdev, pdev->layoutInfo.outputPaper, &argument)) return -1;
  fax.firstPaper = pdev->layoutInfo.outputPaper;
  fax.firstPaperArgument = argument.code;
  fax.firstPaperWidth = argument.width;
  fax.firstPaperLength = argument.length;
  return 0;
}

INT _faxctrl_SendSheetPage(Pdev* pdev) {
  KvtPaperRecord sheetPaper{};
  if (faxctrl_GetSheetPaperInfo(pdev, &sheetPaper, nullptr, nullptr) != 0) return -1;
  const LayoutInfo real = pdev->layoutInfo;
  LayoutInfo sheet = SheetLayout(real, sheetPaper);
  const INT r = SheetPageBody(pdev, real, &sheet);
  // Done whatever the result, so that a failed sheet leaves neither its layout nor its page flags
  // to the job's own pages.
  pdev->layoutInfo = real;
  JobFlags(pdev) &= ~(kJobPhysicalPageOpen | kJobLogicalPageOpen | kJobReadPaperAgain);
  return r;
}

INT _faxctrl_RepeatSendJob(Pdev* pdev) {
  INT result = 0;
  for (WORD i = 0; i < pdev->faxBlockDestinations; ++i) {
    const INT r = DestinationJob(pdev, i);
    // The printer is closed after a failure too, with FALSE to say so, and the loop goes on to the
    // next destination. Any failure stays in result through the OR, and the stored pages are
    // disposed of at the end in either case.
    const INT closed = pdl_ctrl_closePrinter(S(pdev), r == 0 ? TRUE : FALSE);
    result |= r | closed;
  }
  return result | _pageStoring_dispose(pdev);
}

INT FaxJobSetUp(Pdev* pdev) {
  if (!FaxHasSendSheet(pdev)) return 0;
  INT r = pdl_ctrl_GetAddressInfo(S(pdev), 0);
  if (r == 0) r = _faxctrl_SendSheetPage(pdev);
  // When the sheet is the whole job, it is counted as an ended logical page here, since
  // SheetPageBody does not touch that counter itself.
  if (r == 0 && FaxSendSheetOnly(pdev)) ++pdev->stream.pageCtrl.logicalPagesEnded;
  return r;
}

}  // namespace kvt::render
