/*
 * Turns devmode items and device capabilities into the JobInfo words that steer page storing, then
 * derives the matching LayoutInfo words. FillStoringSettings takes colour, poster and booklet in
 * turn, stops at the first value it cannot use, and settles store-all last. FillStoringLayout
 * reads the poster and booklet words left in the job record, so it has to run after them.
 */
#include "winnt4.0/render/storing/storing_settings.h"

#include "core/devmode/ddm_effective.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "winnt4.0/render/doc/job_info_words.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kStoringSettingsItemColorMode = 0x010E;
constexpr DWORD kStoringSettingsItemColorJudge = 0x0509;
constexpr DWORD kItemLayoutKind = 0x0141;  // 1 poster, 2 booklet
constexpr DWORD kItemPosterSize = 0x0128;
constexpr DWORD kItemPosterCropMarks = 0x0505;
constexpr DWORD kItemBookletType = 0x01BE;
constexpr DWORD kItemBookletSheetsType1 = 0x1426;
constexpr DWORD kItemBookletSheetsType2 = 0x0143;
constexpr DWORD kItemBookletCoverSheet = 0x0530;
constexpr DWORD kItemFormRegistration = 0x0150;
constexpr DWORD kItemCollateOff1 = 0x1003;
constexpr DWORD kItemCollateOff2 = 0x2013;
constexpr DWORD kStoringSettingsItemCollate = 0x0012;
constexpr DWORD kStoringSettingsItemReverseOrder = 0x0520;
constexpr DWORD kItemBookletLayout = 0x050B;
constexpr DWORD kItemBookletShrink = 0x050C;
constexpr DWORD kItemBookletGutter = 0x0144;
constexpr DWORD kItemBookletBinding = 0x0142;
constexpr DWORD kCapDriverCopies = 0x10000 | 0x20000;
constexpr DWORD kCapBookletCover = 0x4000000;
constexpr DWORD kStoringSettingsCapNoSheetsForStoredJob = 0xFFFF0000 + 42;
constexpr DWORD kStoringSettingsVersionSkipNewSection = 0x1010903;
constexpr ULONG kColorAutomaticOrColor = 3;

// Colour mode 0 automatic, 1 black and white, 2 colour, with the few-colour words of automatic jobs.
bool FillColor(Pdev* pdev, stream::JobInfo& job) {
  const bool judged = PdevItem(pdev, kStoringSettingsItemColorJudge) != 0;
  const ULONG mode = PdevItem(pdev, kStoringSettingsItemColorMode);
  // Only 0 to 3 are accepted. Modes 0 to 2 pass through unchanged, while 3 becomes 0 when the
  // judge item is set and 2 when it is not.
  if (mode > kColorAutomaticOrColor) return false;
  job.colorMode = mode == kColorAutomaticOrColor ? (judged ? 0 : 2) : mode;
  // A failure here also rejects the whole job, because the result goes straight back to
  // FillStoringSettings.
  return FillColorWords(pdev, job);
}

// Poster of 2 x 2, 3 x 3 or 4 x 4 sheets; anything else is no poster size.
bool FillPoster(Pdev* pdev, stream::JobInfo& job) {
  // Having no poster is not an error: the job's poster words stay as they were.
  if (PdevItem(pdev, kItemLayoutKind) != 1) return true;
  const ULONG size = PdevItem(pdev, kItemPosterSize);
  if (size != 0x202 && size != 0x303 && size != 0x404) return false;
  job.poster = 1;
  // Both bytes of an accepted size are equal, so the low one serves for columns and rows alike:
  // 0x303 gives 3 and 3.
  job.posterColumns = static_cast<WORD>(size & 0xFF);
  job.posterRows = job.posterColumns;
  job.posterCropMarks = PdevItem(pdev, kItemPosterCropMarks) != 0 ? 1 : 0;
  return true;
}

bool FillBooklet(Pdev* pdev, stream::JobInfo& job) {
  if (PdevItem(pdev, kItemLayoutKind) != 2) return true;
  // With this capability, a stored job of type 3 is accepted but goes on without a booklet.
  if (PdevCapability(pdev, kStoringSettingsCapNoSheetsForStoredJob) && job.storedJobType == 3) return true;
  job.booklet = 1;
  // Only the low byte counts as the type. Type 0 reads neither sheet item and leaves
  // bookletThreshold untouched.
  job.bookletType = PdevItem(pdev, kItemBookletType) & 0xFF;
  if (job.bookletType > 2) return false;
  if (job.bookletType == 1) job.bookletThreshold = static_cast<WORD>(PdevItem(pdev, kItemBookletSheetsType1));
  if (job.bookletType == 2) job.bookletThreshold = static_cast<WORD>(PdevItem(pdev, kItemBookletSheetsType2));
  // The cover sheet needs the device capability, booklet type 1 and the item together; type 2 gets
  // 0 even with the item set.
  job.bookletCoverSheet = PdevCapability(pdev, kCapBookletCover) && job.bookletType == 1 &&
                                  PdevItem(pdev, kItemBookletCoverSheet) != 0
                              ? 1
                              : 0;
  // A booklet takes its sheets in folding order: no paper or tray of its own per page.
  job.outputFollowsInput = 0;
  job.trayPerPage = 0;
  return true;
}

}  // namespace

// Every page is stored when the driver makes the collated copies, reverses the pages or makes a
// hidden-mark copy.
void FillStoreAllSettings(Pdev* pdev) {
  stream::JobInfo& job = pdev->jobInfo;
  // Every condition must hold, so a single copy, either collate-off item or a language version
  // below the minimum gives 0.
  job.driverCollate = job.copies != 1 && PdevCapability(pdev, kCapDriverCopies) && PdevEffective(pdev, kItemCollateOff1) == 0 &&
                              PdevEffective(pdev, kItemCollateOff2) == 0 && job.languageVersion >= kStoringSettingsVersionSkipNewSection &&
                              PdevEffective(pdev, kStoringSettingsItemCollate) == 1
                          ? 1
                          : 0;
  job.reversePageOrder = PdevEffective(pdev, kStoringSettingsItemReverseOrder) != 0 ? 1 : 0;
  // This is computed afresh from the three reasons, so a later call with a changed hiddenMarkCopy
  // can switch store-all on or off.
  job.storeAllPages = job.driverCollate != 0 || job.reversePageOrder != 0 || job.hiddenMarkCopy != 0 ? 1 : 0;
}

INT FillStoringSettings(Pdev* pdev) {
  stream::JobInfo& job = pdev->jobInfo;
  // The first failure skips the remaining steps, form registration and store-all included, but
  // words already written stay in the job record.
  if (!FillColor(pdev, job) || !FillPoster(pdev, job) || !FillBooklet(pdev, job)) return -1;
  job.formRegistration = PdevItem(pdev, kItemFormRegistration) == 1 ? 1 : 0;
  FillStoreAllSettings(pdev);
  return 0;
}

void FillStoringLayout(Pdev* pdev) {
  const stream::JobInfo& job = pdev->jobInfo;
  stream::LayoutInfo& l = pdev->layoutInfo;
  // Without a poster the grid is 1 x 1, so these words hold a usable count for plain jobs too.
  l.posterColumns = job.poster != 0 ? job.posterColumns : 1;
  l.posterRows = job.poster != 0 ? job.posterRows : 1;
  // Plain jobs leave here and keep their n-up words; posters and booklets have theirs reset to one
  // page below.
  if (job.poster == 0 && job.booklet == 0) return;
  l.nup = 1;
  l.nupColumns = 1;
  l.nupRows = 1;
  l.nupOrder = 0;
  // Only a poster forces the print origin to 0; a booklet keeps the value already in the layout.
  l.printOrigin = job.poster != 0 ? 0 : l.printOrigin;
  if (job.booklet == 0) return;
  l.bookletFlag = PdevItem(pdev, kItemBookletLayout) != 0 ? 1 : 0;
  // Shrink and gutter depend on bookletFlag, so both are 0 when it is off, whatever their items
  // say.
  l.bookletShrink = l.bookletFlag != 0 && PdevItem(pdev, kItemBookletShrink) != 0 ? 1 : 0;
  l.bookletGutter = l.bookletFlag != 0 ? static_cast<WORD>(PdevItem(pdev, kItemBookletGutter)) : 0;
  // The record's numbering differs from the item's: item value 1 is stored as 2, and any other
  // value as 1.
  l.bookletBinding = PdevItem(pdev, kItemBookletBinding) == 1 ? 2 : 1;
}

}  // namespace kvt::render
