/*
 * Copies devmode items, read through the PDEV, into the JobInfo words as 0/1 flags and small
 * values. The functions share nothing but the record, so their order matters where one reads what
 * another wrote. FillColorWords reads the colour mode and FillFinishingWords the hidden-mark
 * status, so both must be in the record first. FillDeferredHeaderWord reads the hidden-mark word,
 * so it has to follow FillFinishingWords.
 */
#include "winnt4.0/render/doc/job_info_words.h"

#include <iterator>

#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemColorJudge = 0x0509;
constexpr DWORD kItemFewColor = 0x050F;
constexpr DWORD kItemFewColorDevice = 0x1421;
constexpr DWORD kItemFewColorSelection = 0x1406;
constexpr DWORD kColorModeAutomatic = 0;

constexpr DWORD kItemFirstHeaderField = 0x0510;
constexpr DWORD kItemFirstHeaderPosition = 0x015F;

constexpr DWORD kItem146 = 0x0146;
constexpr DWORD kItem158 = 0x0158;
constexpr DWORD kItemHiddenMarkCopy = 0x053B;
constexpr DWORD kCapabilityJobComment = 0x40000;
constexpr DWORD kItemCollate = 0x0012;
constexpr DWORD kItemTonerSave = 0x0528;
constexpr DWORD kItemSlipSheets = 0x0521;
constexpr DWORD kItemSlipSheetCopies = 0x01B9;

}  // namespace

bool FillColorWords(Pdev* pdev, stream::JobInfo& job) {
  job.colorJudge = PdevItem(pdev, kItemColorJudge) != 0 ? 1 : 0;
  const bool fewColor = PdevEffective(pdev, kItemFewColor) != 0 &&
                        (PdevEffective(pdev, kItemFewColorDevice) & 0xFF) == 1 && job.colorMode == kColorModeAutomatic;
  // When few-colour printing does not apply, the three few-colour words keep what the record held;
  // that is not a failure.
  if (!fewColor) return true;
  const ULONG selection = PdevItem(pdev, kItemFewColorSelection);
  // Bits 8 to 11 hold the mode and the low byte the value: 0x0105 gives mode 1 and value 5, while
  // 0x0205 gives mode 2 and fails before a word is written.
  const ULONG mode = selection >> 8 & 0xF;
  if (mode > 1) return false;
  job.fewColor = 1;
  job.fewColorValue = static_cast<WORD>(selection & 0xFF);
  job.fewColorMode = mode;
  return true;
}

void FillHeaderFooterWords(Pdev* pdev, stream::JobInfo& job) {
  job.headerFooter = 0;
  for (DWORD field = 0; field < std::size(job.headerFooterPositions); ++field) {
    const bool printed = (PdevEffective(pdev, kItemFirstHeaderField + field) & 0xFF) == 1;
    job.headerFooterPositions[field] =
        printed ? static_cast<SHORT>(PdevItem(pdev, kItemFirstHeaderPosition + field)) : SHORT{-1};
    if (printed) job.headerFooter = 1;
  }
}

void FillFinishingWords(Pdev* pdev, stream::JobInfo& job) {
  job.imageRotationPerPage = 1;
  job.item146 = static_cast<WORD>(PdevEffective(pdev, kItem146));
  job.item158 = static_cast<WORD>(PdevEffective(pdev, kItem158));
  // The item alone is not enough: the first status element must be non-zero too, so the status has
  // to be restored before this runs.
  job.hiddenMarkCopy = PdevEffective(pdev, kItemHiddenMarkCopy) != 0 && job.zpkStatus[0] != 0 ? 1 : 0;
  job.jobInfoComment = PdevCapability(pdev, kCapabilityJobComment) ? 1 : 0;
  job.collate = PdevEffective(pdev, kItemCollate) == 1 ? 1 : 0;
  job.tonerSave = PdevEffective(pdev, kItemTonerSave) != 0 ? 1 : 0;
  if (PdevEffective(pdev, kItemSlipSheets) == 0) {
    job.slipSheets = 0;
  } else {
    // 1 means slip sheets without copies, 2 slip sheets with copies.
    job.slipSheets = (PdevEffective(pdev, kItemSlipSheetCopies) & 0xFF) != 0 ? 2 : 1;
  }
}

void FillDeferredHeaderWord(stream::JobInfo& job) {
  job.headerAtDocEnd = job.bookletCoverSheet != 0 || job.hiddenMarkCopy != 0 || job.formRegistration != 0 ? 1 : 0;
}

}  // namespace kvt::render
