/*
 * Builds the job and layout records from the devmode at job start. SeedJobRecords fills the job
 * words first, then the papers, the N-up and placement words, the tray and the sheet direction,
 * since the later steps read what the earlier ones left in the two records. A value the job cannot
 * use ends the work with -1 and leaves the records partly filled. RebuildJobRecords clears both
 * records, puts back what escapes had set, and runs the same builder again.
 */
#include "winnt4.0/render/doc/job_records_seed.h"

#include <cstring>

#include "core/ddd/ddd_read.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/job/page_records.h"
#include "winnt4.0/render/doc/job_info_words.h"
#include "winnt4.0/render/doc/layout_settings.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/doc/paper_records.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/storing/storing_settings.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemFullBleed = 0x017F;
constexpr DWORD kItemNupOrientation = 0x0126;
constexpr DWORD kItemOutputPaper = 0x0106;
constexpr ULONG kOutputPaperAsInput = 267;
constexpr DWORD kItemApplicationMargin = 0x0183;
constexpr DWORD kItemOrientationNotice = 0x141D;
constexpr DWORD kItemFormOverlay = 0x0153;
constexpr DWORD kItemThinLines = 0x050D;
constexpr DWORD kItemSubpaths = 0x050E;
constexpr DWORD kVersionDrawingModes = 0x1010701;
constexpr DWORD kItemSkipBlankPages = 0x0536;
constexpr DWORD kItemCopies = 0x000C;

constexpr DDMID kItemPagesPerSide = 0x0127;
constexpr WORD kNupChoices[] = {1, 2, 4, 8, 16, 32};

// Pages per sheet side from the devmode; 0 for a count the device cannot lay out.
WORD PagesPerSide(Pdev* pdev) {
  // The match is exact, with no rounding to a neighbour: 4 returns 4, while 3 returns 0 and makes
  // SeedJobRecords fail.
  const ULONG pages = PdevItem(pdev, kItemPagesPerSide);
  for (WORD choice : kNupChoices) {
    if (choice == pages) return choice;
  }
  return 0;
}

constexpr DWORD kItemStoredJobType = 0x014E;
constexpr DWORD kItemReverseOrder = 0x0520;
constexpr DWORD kItemTraySheets = 0x0194;
constexpr DWORD kItemSheetBannerTray = 0x0197;
constexpr DWORD kItemBannerFromTray = 0x053C;
constexpr DWORD kItemBannerTray = 0x014D;
constexpr DWORD kItemBanner = 0x014C;
constexpr DWORD kItemBackCover = 0x0195;
constexpr DWORD kItemInsertSheets = 0x0196;
constexpr DWORD kItemBackCoverTray = 0x0198;
constexpr DWORD kItemInsertTray = 0x0199;
constexpr DWORD kItemFirstInsertSheet = 0x072A;

// Banner, cover and insert sheets: the tray-sheet items need capability 38; none with a stored job of type 3
// on a model with capability 42. An unknown banner value fails the set-up.
bool FillSheetSettings(Pdev* pdev, stream::JobInfo& job) {
  constexpr DWORD kCapTraySheets = 0xFFFF0000 + 38, kCapNoSheetsForStoredJob = 0xFFFF0000 + 42;
  constexpr ULONG kBannerTrayWithoutBanner = 264;
  constexpr DWORD kVersionBannerMode = 0x1020000;
  auto capability = [pdev](DWORD c) { return PdevCapability(pdev, c); };
  const ULONG storedType = PdevEffective(pdev, kItemStoredJobType);
  // A type outside 1 to 3 counts as no stored job.
  job.storedJobType = storedType >= 1 && storedType <= 3 ? storedType : 0;
  job.reversePageOrder = PdevItem(pdev, kItemReverseOrder) != 0 ? 1 : 0;
  const bool traySheets = capability(kCapTraySheets);
  if (traySheets && PdevEffective(pdev, kItemTraySheets) == 1) {
    job.bannerTray = static_cast<WORD>(PdevEffective(pdev, kItemSheetBannerTray));
    // Mode 1 is the one GetInputTray acts on by feeding the first sheet from the banner tray; with
    // the item at 0 or the tray at 264 the mode is 2.
    job.bannerMode = PdevEffective(pdev, kItemBannerFromTray) != 0 && job.bannerTray != kBannerTrayWithoutBanner ? 1 : 2;
  } else {
    job.bannerTray = static_cast<WORD>(PdevEffective(pdev, kItemBannerTray));
    const ULONG banner = PdevEffective(pdev, kItemBanner);
    // Checked before the version, so a banner value of 3 fails even in a job whose language
    // version would set the mode to 0.
    if (banner > 2) return false;
    job.bannerMode = job.languageVersion >= kVersionBannerMode ? banner : 0;
  }
  job.backCover = traySheets && PdevEffective(pdev, kItemBackCover) == 1 ? 1 : 0;
  job.insertSheets = traySheets && PdevEffective(pdev, kItemInsertSheets) == 1 ? 1 : 0;
  // This must come after the three words are set, because it overrides them; the tray and sheet
  // numbers below are then not read either.
  if (capability(kCapNoSheetsForStoredJob) && job.storedJobType == 3) {
    job.bannerMode = 0;
    job.backCover = 0;
    job.insertSheets = 0;
  }
  // Without a back cover the tray word is left as it was, which is zero after RebuildJobRecords
  // has cleared the record.
  if (job.backCover != 0) job.backCoverTray = static_cast<WORD>(PdevEffective(pdev, kItemBackCoverTray));
  if (job.insertSheets != 0) {
    job.insertTray = static_cast<WORD>(PdevEffective(pdev, kItemInsertTray));
    for (size_t i = 0; i < stream::kJobInfoInsertSheets; ++i) {
      // The sheet numbers sit in consecutive items, so entry 2 comes from 0x072C.
      // OutputInsertSheet takes 0 as an unused entry and clears an entry once its insert is out.
      job.insertSheetNumbers[i] = static_cast<WORD>(PdevEffective(pdev, kItemFirstInsertSheet + static_cast<DWORD>(i)));
    }
  }
  return true;
}

constexpr DWORD kItemStampName = 0x0129;
constexpr DWORD kItemStampText = 0x012B;
constexpr DWORD kItemStampEverySheet = 0x0508;
constexpr DWORD kItemStampFirstPage = 0x0506;
constexpr DWORD kItemStampTransparent = 0x0507;

// A null pointer, a zero length and a leading terminator all count as no text.
bool HasText(Pdev* pdev, DWORD id) {
  DWORD chars = 0;
  const WCHAR* text = PdevText(pdev, id, &chars);
  return text != nullptr && chars > 0 && text[0] != 0;
}

// A stamp needs both its name and its text; it then goes on every sheet or on every logical page.
void FillStampSettings(Pdev* pdev, stream::JobInfo& job) {
  // Without a stamp the four words are not written, so they rely on the record having been
  // cleared.
  if (!HasText(pdev, kItemStampName) || !HasText(pdev, kItemStampText)) return;
  const bool everySheet = PdevItem(pdev, kItemStampEverySheet) != 0;
  job.stampEverySheet = everySheet ? 1 : 0;
  // Exactly one of the two placement words is 1 once a stamp is set.
  job.stampEveryPage = everySheet ? 0 : 1;
  job.stampFirstPage = PdevItem(pdev, kItemStampFirstPage) != 0 ? 1 : 0;
  job.stampTransparent = PdevItem(pdev, kItemStampTransparent) != 0 ? 1 : 0;
}

}  // namespace

INT SeedJobRecords(Pdev* pdev) {
  const DEVMODEW* dm = PublicDevmode(pdev);
  stream::JobInfo& job = pdev->jobInfo;
  stream::LayoutInfo& layout = pdev->layoutInfo;
  // The version goes in first: the drawing-mode words and the banner mode below depend on it.
  job.languageVersion = GetPdlVersion(pdev);
  // Both two-sided devmode values, long edge (2) and short edge (3), become 2 here; which edge it
  // was is kept in the layout's duplexBinding by FillLayoutSettings.
  job.duplex = (dm->dmDuplex == 2 || dm->dmDuplex == 3) ? 2 : 1;
  job.nup = PagesPerSide(pdev);
  if (job.nup == 0) return -1;
  job.copies = static_cast<WORD>(PdevEffective(pdev, kItemCopies));
  // One page to a sheet: the output paper may follow the input paper and the tray may change per page.
  const bool singlePages = job.nup <= 1 && job.booklet == 0;
  job.outputFollowsInput = singlePages && PdevItem(pdev, kItemOutputPaper) == kOutputPaperAsInput ? 1 : 0;
  job.trayPerPage = singlePages ? 1 : 0;
  // Devices before the drawing-mode command get neither word.
  const bool drawingModes = job.languageVersion >= kVersionDrawingModes;
  job.thinLineMode = drawingModes ? (PdevItem(pdev, kItemThinLines) != 0 ? 1 : 0) : -1;
  job.subpathMode = drawingModes ? (PdevItem(pdev, kItemSubpaths) != 0 ? 1 : 0) : -1;
  job.skipBlankPages = PdevItem(pdev, kItemSkipBlankPages) != 0 ? 1 : 0;
  FillStampSettings(pdev, job);
  job.formOverlay = PdevItem(pdev, kItemFormOverlay) == 1 ? 1 : 0;
  if (!FillSheetSettings(pdev, job)) return -1;
  FillHeaderFooterWords(pdev, job);
  // Finishing first: whether every page is stored depends on the hidden-mark copy.
  FillFinishingWords(pdev, job);
  if (FillStoringSettings(pdev) != 0) return -1;
  // Reads the hidden-mark word set by FillFinishingWords, so it cannot move above that call.
  FillDeferredHeaderWord(job);

  // dmPrintQuality can hold a negative DMRES_ constant instead of dots per inch; zero and negative
  // values take the default of 600. The one value serves both axes.
  const WORD resolution = dm->dmPrintQuality > 0 ? static_cast<WORD>(dm->dmPrintQuality) : kDefaultResolution;
  layout.resolutionX = resolution;
  layout.resolutionY = resolution;
  job.fullBleed = PdevEffective(pdev, kItemFullBleed) == 1 ? 1 : 0;
  job.applicationMargin = PdevEffective(pdev, kItemApplicationMargin) == 1 ? 1 : 0;
  // A form registration suppresses the notice even when the item asks for it.
  job.orientationNotice =
      (PdevEffective(pdev, kItemOrientationNotice) & 0xFF) == 1 && job.formRegistration == 0 ? 1 : 0;
  // Reads the application margins and their paper from the layout record, which is why
  // RebuildJobRecords restores them before calling here.
  layout.inputPaper = GetInputPaper(pdev, job.fullBleed != 0, job.applicationMargin != 0);
  pdev->stream.pageCtrl.noPaperCommand = InputHasPaperCommand(pdev) ? 0 : 1;
  layout.outputPaper = GetOutputPaper(pdev, job.fullBleed != 0);
  layout.orientation = dm->dmOrientation == 2 ? 1 : 0;
  // The N-up words must be in place before FillLayoutSettings, which allows zoom only for a single
  // page per side.
  if (FillLayoutNup(pdev) != 0) return -1;
  if (FillLayoutSettings(pdev) != 0) return -1;
  FillStoringLayout(pdev);
  // The set-up records already name the tray the first sheet comes from.
  layout.currentTray = GetInputTray(pdev);
  // N-up: the pages' own orientation (the devmode's when the item says nothing), whether the layout
  // turns them, and so the direction the sheet leaves in.
  const ULONG nupOrientation = PdevItem(pdev, kItemNupOrientation) & 0xFF;
  // With the item at 0 and dmOrientation 2 the result is 1 (landscape); with the item at 1 it is 0
  // whatever dmOrientation says.
  layout.nupOrientation = (nupOrientation != 0 ? nupOrientation : static_cast<ULONG>(dm->dmOrientation)) == 2 ? 1 : 0;
  stream::SetNupNumberGrp(&layout);
  stream::SetNupOutPaperDirection(&layout);
  // With one page per side the sheet follows dmOrientation; with several it follows the direction
  // worked out for the N-up layout. Landscape gives paper direction 3, portrait 1.
  const bool landscapeSheet = layout.nup > 1 ? layout.nupOutputDirection != 0 : layout.orientation != 0;
  pdev->stream.pageCtrl.paperDirection = landscapeSheet ? kDirectionLandscape : kDirectionPortrait;
  return 0;
}

INT RebuildJobRecords(Pdev* pdev) {
  // Whole copies are taken before the clearing, since the restore below reads from them. A field
  // that is neither copied back nor written by the builder ends up zero, so a new word set by an
  // escape must be added to this list.
  const stream::JobInfo job = pdev->jobInfo;
  const stream::LayoutInfo layout = pdev->layoutInfo;
  std::memset(&pdev->jobInfo, 0, sizeof(pdev->jobInfo));
  std::memset(&pdev->layoutInfo, 0, sizeof(pdev->layoutInfo));
  // What the escapes set goes back first: the builder reads the hidden-mark status and the margins.
  stream::JobInfo& rebuilt = pdev->jobInfo;
  std::memcpy(rebuilt.documentName, job.documentName, sizeof(job.documentName));
  std::memcpy(rebuilt.secondName, job.secondName, sizeof(job.secondName));
  std::memcpy(rebuilt.zpkStatus, job.zpkStatus, sizeof(job.zpkStatus));
  rebuilt.formFileOff = job.formFileOff;
  rebuilt.escapeBracket = job.escapeBracket;
  rebuilt.printerHandle = job.printerHandle;
  std::memcpy(pdev->layoutInfo.applicationMargins, layout.applicationMargins, sizeof(layout.applicationMargins));
  pdev->layoutInfo.applicationMarginPaper = layout.applicationMarginPaper;
  return SeedJobRecords(pdev);
}

}  // namespace kvt::render
