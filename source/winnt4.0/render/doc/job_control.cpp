#include "winnt4.0/render/doc/job_control.h"

#include <cstring>

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/job_records_seed.h"
#include "winnt4.0/render/doc/duplex_query.h"
#include "winnt4.0/render/doc/fax_control.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/doc/paper_records.h"
#include "winnt4.0/render/doc/white_pages.h"
#include "winnt4.0/render/escape/direct_image.h"
#include "winnt4.0/render/escape/header_footer.h"
#include "winnt4.0/render/escape/private_escapes.h"
#include "winnt4.0/render/fontmatch/font_matching.h"
#include "winnt4.0/render/layout/page_matrix.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/storing/page_storing.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {

using namespace kvt::stream;

namespace {

constexpr BYTE kFontCacheOff = 0;
constexpr BYTE kFontCacheOn = 1;
constexpr DWORD kItemPatternAtPrintQuality = 0x0182;
constexpr DWORD kItemPrintQuality = 0x000E;
constexpr DWORD kItemOverlayName = 0x0154;
constexpr DWORD kItemFormName = 0x0152;
constexpr DWORD kOverlayNameChars = 8;  // the devmode field holds 9 characters with the terminating 0
constexpr DWORD kVersionFormDeclaration = 0x1010902;
constexpr WORD kDefaultPatternResolution = 200;
// Banner modes: the first sheet from the banner tray; a white banner sheet before the job's pages.
constexpr DWORD kJobControlBannerFirstSheet = 1;
constexpr DWORD kJobControlBannerWhiteSheet = 2;

KvtStream* JobStream(Pdev* pdev) { return &pdev->stream; }
PageCtrl& JobControlCtrl(Pdev* pdev) { return pdev->stream.pageCtrl; }
bool JobControlHas(Pdev* pdev, DWORD flags) { return (JobFlags(pdev) & flags) == flags; }
bool Aborted(Pdev* pdev) { return JobControlHas(pdev, kJobAborted); }

// Letter writers answer TRUE for written; job control counts in 0 and -1.
INT JobControlOk(BOOL written) { return written ? 0 : -1; }

INT WriteJobRecords(Pdev* pdev) {
  INT r = pdl_ctrl_startjob(JobStream(pdev));
  r |= kvt_setprinterdata(JobStream(pdev), pdev->printerData, kPrinterDataSize);
  r |= kvt_setjobinfo(JobStream(pdev), &pdev->jobInfo);
  r |= kvt_setlayoutinfo(JobStream(pdev), &pdev->layoutInfo);
  r |= kvt_setpagectrl(JobStream(pdev));
  return r;
}

INT WriteDevmodeAndName(Pdev* pdev) {
  INT r = kvt_setdevmode(JobStream(pdev), pdev->devmode, kDevmodeLongSize);
  r |= kvt_setdocname(JobStream(pdev), pdev->jobInfo.documentName);
  return r;
}

// A form's name from the devmode (the overlay's or the one a registration gives), ended within its
// field; empty when the field has none.
struct FormName {
  WCHAR text[kOverlayNameChars + 1] = {};
};
FormName GetFormName(Pdev* pdev, DWORD item) {
  FormName name;
  DWORD chars = 0;
  const WCHAR* field = PdevText(pdev, item, &chars);
  for (DWORD i = 0; field != nullptr && i < chars && i < kOverlayNameChars && field[i] != 0; ++i) {
    name.text[i] = field[i];
  }
  return name;
}

// The resolution patterns are made at: the print quality when the devmode asks for it, else the one
// taken at the first page.
WORD PatternResolution(Pdev* pdev) {
  const WORD resolution = PdevItem(pdev, kItemPatternAtPrintQuality) == 1
                              ? static_cast<WORD>(PdevItem(pdev, kItemPrintQuality))
                              : pdev->patternResolution;
  return resolution != 0 ? resolution : kDefaultPatternResolution;
}

// The colour-mode argument of a page start.
BYTE ColorModeArgument(Pdev* pdev) {
  const DWORD mode = pdev->jobInfo.colorMode;
  if (mode == 2 || mode == 1) return static_cast<BYTE>(mode);
  if (mode != 0) return 3;
  return JobControlCtrl(pdev).pageColorMode == 2 ? 2 : 1;
}

// The orientation the device is told of: the input paper's, except that N-up layouts that turn the
// page (2, 8 and 32 pages) report the turned one.
BYTE OrientationNotice(Pdev* pdev) {
  const WORD nup = pdev->layoutInfo.nup;
  const bool landscape = pdev->layoutInfo.orientation == 1;
  const bool turned = nup == 2 || nup == 8 || nup == 32;
  return (turned ? landscape : !landscape) ? 1 : 0;
}

bool SamePaper(const KvtPaperRecord& a, const KvtPaperRecord& b) {
  return a.paper == b.paper && a.width == b.width && a.length == b.length;
}

// After a ResetDC the page's form may be another: the input paper is read again, and the output paper
// too when it follows the input paper and the form has no paper command of the model (with one, the
// sheet check takes the input record over).
INT StartPageCommon(Pdev* pdev) {
  if (JobControlHas(pdev, kJobLogicalPageOpen)) return -1;
  if (!JobControlHas(pdev, kJobReadPaperAgain)) return 0;
  const JobInfo& job = pdev->jobInfo;
  LayoutInfo& l = pdev->layoutInfo;
  l.inputPaper = GetInputPaper(pdev, job.fullBleed != 0, job.applicationMargin != 0);
  JobControlCtrl(pdev).noPaperCommand = InputHasPaperCommand(pdev) ? 0 : 1;
  if (job.outputFollowsInput != 0 && !InputHasPaperCommand(pdev)) {
    l.outputPaper = GetOutputPaper(pdev, job.fullBleed != 0);
  }
  return 0;
}

enum class SheetFeed { Same, Changed, Refused };

// The tray and paper of this sheet: the tray is read at the first sheet and, when the job lets it
// change per page, at every sheet; an output paper that follows the input paper takes it over. Changed
// for a new tray, or a new paper on the automatic tray: the page needs a new sheet. Refused while a
// page is already on the sheet, whose tray and paper can no longer change.
SheetFeed CheckChangingPaperOrTray(Pdev* pdev) {
  PageCtrl& c = JobControlCtrl(pdev);
  if (c.logicalPagesOnSheet != 0) return SheetFeed::Refused;
  const bool first = c.physicalPagesEnded == 0;
  bool changed = false;
  if (first || pdev->jobInfo.trayPerPage != 0 || pdev->jobInfo.bannerMode == kJobControlBannerFirstSheet) {
    const WORD tray = GetInputTray(pdev);
    changed = !first && tray != pdev->layoutInfo.currentTray;
    pdev->layoutInfo.currentTray = tray;
    c.pageTray = tray;
  }
  LayoutInfo& l = pdev->layoutInfo;
  if (pdev->jobInfo.outputFollowsInput != 0 && !SamePaper(l.inputPaper, l.outputPaper) && InputHasPaperCommand(pdev)) {
    l.outputPaper = l.inputPaper;
    if (!first && l.currentTray == kTrayAutomatic) changed = true;
  }
  return changed ? SheetFeed::Changed : SheetFeed::Same;
}

INT StartPagePhysical(Pdev* pdev) {
  if (JobControlHas(pdev, kJobPhysicalPageOpen) || JobControlHas(pdev, kJobLogicalPageOpen)) return -1;
  JobFlags(pdev) |= kJobPhysicalPageOpen;
  const EscapeState& e = pdev->escapeState;
  JobControlCtrl(pdev).pageColorMode =
      e.pageColorModeSwitch != 0 ? static_cast<DWORD>(e.pageColorMode) : pdev->jobInfo.colorMode;
  INT r = pdl_ctrl_setcolormode(JobStream(pdev), static_cast<WORD>(JobControlCtrl(pdev).pageColorMode), pdev->jobInfo.colorJudge);
  init_cgs(JobStream(pdev));
  // A sheet of one page takes the page's orientation, which a ResetDC may have turned; booklets and
  // N-up sheets keep the direction the job began with.
  if (pdev->jobInfo.booklet == 0 && pdev->layoutInfo.nup <= 1) {
    JobControlCtrl(pdev).paperDirection = PublicDevmode(pdev)->dmOrientation == DMORIENT_LANDSCAPE ? kDirectionLandscape
                                                                                          : kDirectionPortrait;
  }
  // A sheet whose front alone is printed cannot take a page from another tray: its back is skipped.
  const SheetFeed feed = CheckChangingPaperOrTray(pdev);
  if (feed == SheetFeed::Refused) return -1;
  if (feed == SheetFeed::Changed) {
    r |= SkipBackfaceInDuplex(pdev, IsNeedInsertWhitePage(pdev, WhitePageNeed::TrayChange));
  }
  // A page the job cannot store as it must is not started at all.
  if (StartPhysicalPageStoring(pdev) != 0) return -1;
  PaperArgument paper{};
  if (!GetPaperArgument(pdev, pdev->layoutInfo.outputPaper, &paper)) return -1;
  // The device is told the orientation right before the page's own start, after any sheet put in front.
  if (pdev->jobInfo.orientationNotice != 0) r |= JobControlOk(kvt_informorientation(JobStream(pdev), OrientationNotice(pdev)));
  JobControlCtrl(pdev).colorModeArgument = 2;
  if (kvt_setlayoutinfo(JobStream(pdev), &pdev->layoutInfo) != 0 || kvt_setpagectrl(JobStream(pdev)) != 0) return -1;
  r |= pdl_ctrl_startpage(JobStream(pdev), ColorModeArgument(pdev), InputBinArgument(pdev, pdev->layoutInfo.currentTray),
                          paper.code, paper.width, paper.length);
  return r;
}

INT StartPageLogical(Pdev* pdev) {
  if (JobControlHas(pdev, kJobLogicalPageOpen)) return -1;
  JobFlags(pdev) |= kJobLogicalPageOpen;
  INT r = JobControlOk(kvt_timeout(JobStream(pdev), kTimingPhysicalPageStart));
  if (pdev->jobInfo.formOverlay != 0) r |= kvt_formoverlayF(JobStream(pdev), GetFormName(pdev, kItemOverlayName).text);
  layout::Matrix m = layout::BaseMatrix();
  const PageCtrl& c = JobControlCtrl(pdev);
  if ((c.storingState & 0x20) == 0 &&
      layout::SetPageMatrixByLayoutInfo(&m, &pdev->layoutInfo, c.logicalPagesOnSheet, c.face % 2) != 0) {
    return -1;
  }
  const FLOATL matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  r |= pdl_ctrl_setcoordinate(JobStream(pdev), matrix);
  if (pdev->jobInfo.thinLineMode != -1 && pdev->jobInfo.subpathMode != -1) {
    r |= JobControlOk(kvt_SetCureDrawMode(JobStream(pdev), pdev->jobInfo.thinLineMode == 1, pdev->jobInfo.subpathMode == 1));
  }
  return r;
}

INT EndPagePhysical(Pdev* pdev) {
  if (JobControlHas(pdev, kJobLogicalPageOpen)) return -1;
  INT r = DrawPosterCropMarks(pdev);
  // A registered form is a page the device keeps, never one it shows.
  if (pdev->jobInfo.formRegistration == 0) r |= pdl_ctrl_showpage(JobStream(pdev));
  r |= pdl_ctrl_endpage(JobStream(pdev));
  r |= JobControlOk(kvt_timeout(JobStream(pdev), kTimingPhysicalPageEnd));
  r |= EndPhysicalPageStoring(pdev);
  AdvancePageCounters(pdev);
  JobFlags(pdev) &= ~kJobPhysicalPageOpen;
  return r;
}

INT EndPageLogical(Pdev* pdev) {
  pesc_dropDirectImage(pdev);
  if (!JobControlHas(pdev, kJobLogicalPageOpen)) {
    if (pdev->jobInfo.skipBlankPages != 0) return 0;
    // A page without drawing is still a page: start it now.
    if (jobCtrl_informStartDDI(pdev) != 0) return -1;
  }
  kvt_timeout(JobStream(pdev), kTimingLogicalPageEnd);
  JobFlags(pdev) &= ~(kJobLogicalPageOpen | kJobReadPaperAgain);
  PageCtrl& c = JobControlCtrl(pdev);
  ++c.logicalPagesEnded;
  ++c.logicalPagesOnSheet;
  const WORD nup = pdev->layoutInfo.nup > 0 ? pdev->layoutInfo.nup : 1;
  if (c.logicalPagesOnSheet >= nup) EndPagePhysical(pdev);
  return 0;
}

void ReleaseJobResources(Pdev* pdev) {
  pesc_ctl_restoreDevMode(pdev);
  FreeEscapeBlock(&pdev->zpkData);
  FreeEscapeBlock(&pdev->extZpkData);
  FreeHeaderFooter(pdev);
  pdev->documentEventsActive = 0;
}

}  // namespace

INT SendJobHeader(Pdev* pdev) {
  // A device with glyph memory keeps the job's downloaded glyphs.
  const BYTE fontCache = FontsOf(pdev).model.glyphMemory != 0 ? kFontCacheOn : kFontCacheOff;
  if (!kvt_startjob(JobStream(pdev), fontCache)) return -1;
  const bool registersForm = pdev->jobInfo.formRegistration != 0;
  if (registersForm && !kvt_formregister_begin(JobStream(pdev), GetFormName(pdev, kItemFormName).text)) return -1;
  if (pdev->jobInfo.formOverlay != 0 && pdev->jobInfo.languageVersion >= kVersionFormDeclaration &&
      !kvt_formdeclaration(JobStream(pdev), GetFormName(pdev, kItemOverlayName).text)) {
    return -1;
  }
  return registersForm ? 0 : JobControlOk(kvt_patternres(JobStream(pdev), PatternResolution(pdev)));
}

INT SendJobFooter(Pdev* pdev) {
  if (!kvt_timeout(JobStream(pdev), kTimingJobEnd)) return -1;
  return JobControlOk(kvt_endjob(JobStream(pdev)));
}

void AdvancePageCounters(Pdev* pdev) {
  PageCtrl& c = JobControlCtrl(pdev);
  c.logicalPagesOnSheet = 0;
  ++c.physicalPagesEnded;
  ++c.face;
  if (c.face >= pdev->jobInfo.duplex) {
    c.face = 0;
    ++c.sheetNumber;
  }
}

BOOL jobCtrl_isJobStarted(Pdev* pdev) { return JobControlHas(pdev, kJobStarted); }
BOOL jobCtrl_isJobOpened(Pdev* pdev) { return JobControlHas(pdev, kJobStarted | kJobSetUp); }

bool UsesStamps(Pdev* pdev) { return pdev->jobInfo.stampEverySheet != 0 || pdev->jobInfo.stampEveryPage != 0; }

INT jobCtrl_setStampDrawMode(Pdev* pdev, BOOL stamp, BOOL header) {
  if (!JobControlHas(pdev, kJobStarted | kJobSetUp | kJobPhysicalPageOpen)) return -1;
  PageCtrl& c = JobControlCtrl(pdev);
  // A job without stamps keeps the mode off, so no stamp bracket is left open in the stream.
  if (stamp && !UsesStamps(pdev)) return -1;
  c.stampMode = stamp ? 1 : 0;
  c.headerMode = header ? 1 : 0;
  return 0;
}

BOOL jobCtrl_isStampDrawMode(Pdev* pdev) {
  const PageCtrl& c = JobControlCtrl(pdev);
  if (c.stampMode != 0) return UsesStamps(pdev) ? TRUE : FALSE;
  return c.headerMode != 0;
}

INT jobCtrl_Enable(Pdev* pdev) {
  std::memset(&pdev->jobInfo, 0, sizeof(pdev->jobInfo));
  std::memset(&pdev->layoutInfo, 0, sizeof(pdev->layoutInfo));
  std::memset(&JobControlCtrl(pdev), 0, sizeof(PageCtrl));
  if (SeedJobRecords(pdev) != 0) return -1;
  // Font substitution pairs faces through the alias table of the font set the model carries.
  common_set_Fontset(FontsetForCapabilities(FontsOf(pdev).model.capabilities));
  jobData_disable(pdev->channel);
  pdev->channel = jobData_enable();
  if (pdev->channel == nullptr) return -1;
  return pdl_ctrl_enable(JobStream(pdev));
}

INT jobCtrl_Disable(Pdev* pdev) {
  JobFlags(pdev) = 0;
  JobControlCtrl(pdev).storingState = 0;
  const INT r = pdl_ctrl_disable(JobStream(pdev));
  jobData_disable(pdev->channel);
  pdev->channel = nullptr;
  ReleaseJobResources(pdev);
  return r;
}

INT jobCtrl_StartDoc(Pdev* pdev, const WCHAR* documentName) {
  JobControlCtrl(pdev).storingState = 0;
  JobFlags(pdev) = kJobStarted;
  WCHAR* name = pdev->jobInfo.documentName;
  std::memset(name, 0, sizeof(pdev->jobInfo.documentName));
  for (size_t i = 0; documentName != nullptr && i + 1 < kJobInfoNameChars && documentName[i] != 0; ++i) {
    name[i] = documentName[i];
  }
  std::memset(pdev->jobInfo.secondName, 0, sizeof(pdev->jobInfo.secondName));
  INT r = jobData_open(pdev->channel, pdev->printer);
  r |= pdl_ctrl_open(JobStream(pdev), name);
  return r;
}

INT jobCtrl_SetDocInfo(Pdev* pdev) {
  if (Aborted(pdev) || !JobControlHas(pdev, kJobStarted)) return -1;
  if ((JobControlCtrl(pdev).storingState & kStoringPage) == kStoringPage) return -1;
  JobFlags(pdev) |= kJobSetUp;
  // The devmode may have changed by escape since the document started; the layout an application
  // forces applies to this job.
  pesc_ctl_forceDevMode(pdev);
  INT r = RebuildJobRecords(pdev);
  if (r == 0) r = WriteJobRecords(pdev);
  if (r == 0) r = WriteDevmodeAndName(pdev);
  if (r == 0) init_cgs(JobStream(pdev));
  if (r == 0) r = _faxSheetPaper_pdl(pdev);
  // A registered form is stored whole; its job header comes with it at the document end. So are the
  // pages of a fax job repeated per destination, whose headers come at the document end.
  const bool storedWhole = pdev->jobInfo.formRegistration != 0 || FaxRepeatsJob(pdev);
  if (r == 0 && FaxRepeatsJob(pdev)) r = _faxctrl_setFirstPaper(pdev);
  if (storedWhole) pdev->jobInfo.storeAllPages = 1;
  if (r == 0 && !storedWhole && pdev->jobInfo.headerAtDocEnd == 0) r = SendJobHeader(pdev);
  if (r == 0 && !storedWhole) r = FaxJobSetUp(pdev);
  if (r == 0 && !storedWhole && pdev->jobInfo.bannerMode == kJobControlBannerWhiteSheet &&
      pdev->jobInfo.storeAllPages == 0) {
    r = OutputWhitePage(pdev, pdev->jobInfo.bannerTray);
    r |= OutputWhitePagePdl(pdev, pdev->jobInfo.bannerTray);
  }
  if (r != 0) jobCtrl_AbortDoc(pdev);
  return r;
}

INT jobCtrl_StartPage(Pdev* pdev) {
  if (Aborted(pdev) || !JobControlHas(pdev, kJobStarted) || JobControlHas(pdev, kJobLogicalPageOpen)) return -1;
  if (!JobControlHas(pdev, kJobSetUp) && jobCtrl_SetDocInfo(pdev) != 0) return -1;
  // A job that sends its send sheet alone prints none of the application's pages.
  if (FaxSendSheetOnly(pdev)) return 0;
  INT r = StartPageCommon(pdev);
  if (r == 0 && !JobControlHas(pdev, kJobPhysicalPageOpen)) r |= StartPagePhysical(pdev);
  if (r == 0) r |= StartPageLogical(pdev);
  if (r != 0) jobCtrl_AbortDoc(pdev);
  return r;
}

INT jobCtrl_EndPage(Pdev* pdev) {
  if (Aborted(pdev)) return -1;
  // The send sheet alone: the first page end sets the job up, which writes the sheet; later page ends
  // find it set up and never write the job's records again.
  if (FaxSendSheetOnly(pdev)) return JobControlHas(pdev, kJobSetUp) ? 0 : jobCtrl_SetDocInfo(pdev);
  return EndPageLogical(pdev);
}

INT jobCtrl_informStartDDI(Pdev* pdev) {
  pesc_dropDirectImage(pdev);
  if (Aborted(pdev)) return -1;
  if (!JobControlHas(pdev, kJobStarted)) {
    PdevFlags(pdev) |= kPdevOutputFailed;
    return -1;
  }
  // A stamp is drawn into the page that is already open.
  if (jobCtrl_isStampDrawMode(pdev)) return 0;
  if (JobControlHas(pdev, kJobLogicalPageOpen)) return 0;
  if (jobCtrl_StartPage(pdev) != 0) {
    PdevFlags(pdev) |= kPdevOutputFailed;
    return -1;
  }
  return JobControlHas(pdev, kJobLogicalPageOpen) ? 0 : -1;
}

INT jobCtrl_EndDoc(Pdev* pdev) {
  if (Aborted(pdev) || !JobControlHas(pdev, kJobStarted)) return -1;
  INT r = 0;
  // A page the document end closes is marked as ended by the document.
  if (JobControlHas(pdev, kJobLogicalPageOpen)) {
    kvt_timeout(JobStream(pdev), kTimingJobEnd);
    EndPageLogical(pdev);
    if (JobControlHas(pdev, kJobLogicalPageOpen)) r = -1;
  }
  if (r == 0 && JobControlHas(pdev, kJobPhysicalPageOpen)) {
    kvt_timeout(JobStream(pdev), kTimingJobEnd);
    EndPagePhysical(pdev);
    if (JobControlHas(pdev, kJobPhysicalPageOpen)) r = -1;
  }
  if (r == 0 && IsNeedInsertWhitePage(pdev, WhitePageNeed::DocumentEnd)) r = SkipBackfaceInDuplex(pdev, TRUE);
  if (r == 0) r = kvt_setpagectrl(JobStream(pdev));
  if (r == 0 && JobControlCtrl(pdev).logicalPagesEnded > 0) {
    if (JobControlCtrl(pdev).storingState != 0) {
      r = FaxRepeatsJob(pdev) ? _faxctrl_RepeatSendJob(pdev) : FinishPageStoring(pdev);
    } else {
      if (pdev->jobInfo.backCover != 0) r = OutputBackCover(pdev);
      if (r == 0) r = SendJobFooter(pdev);
    }
  }
  const INT closed = pdl_ctrl_close(JobStream(pdev));
  jobData_close(pdev->channel);
  ReleaseJobResources(pdev);
  JobFlags(pdev) &= ~(kJobStarted | kJobSetUp);
  return r | closed;
}

INT jobCtrl_AbortDoc(Pdev* pdev) {
  if (Aborted(pdev) || !JobControlHas(pdev, kJobStarted)) return -1;
  JobFlags(pdev) |= kJobAborted;
  const INT r = pdl_ctrl_close(JobStream(pdev));
  jobData_close(pdev->channel);
  ReleaseJobResources(pdev);
  JobFlags(pdev) &= ~(kJobStarted | kJobSetUp);
  return r;
}

INT jobCtrl_ResetDC(Pdev* newPdev, Pdev* oldPdev) {
  if (newPdev == nullptr || oldPdev == nullptr || Aborted(oldPdev)) return -1;
  if (Aborted(newPdev) || JobControlHas(newPdev, kJobLogicalPageOpen)) return -1;
  JobFlags(newPdev) |= kJobReadPaperAgain;
  return 0;
}

}  // namespace kvt::render
