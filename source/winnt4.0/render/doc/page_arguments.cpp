#include "winnt4.0/render/doc/page_arguments.h"

#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_records.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "winnt4.0/render/doc/duplex_query.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kSourceFromDefaultSource = 0x10;  // model capability: trays come from dmDefaultSource
constexpr DWORD kItemFormSourceTray = 0x0109;
constexpr WORD kSourceFormSource = 15;
constexpr WORD kTrayFromDefaultSource = 258;
constexpr BYTE kPaperBySize = 'Q';
constexpr BYTE kPaperA4Code = 5;
constexpr WORD kA4Width = 2100, kA4Length = 2970;
constexpr WORD kNoPortraitArgument = 0xFFFF;
// Banner mode: the job's first sheet is fed from the banner tray.
constexpr DWORD kBannerFirstSheet = 1;

bool HasCapability(const Pdev* pdev, DWORD capability) {
  return pdev->ddd != nullptr && qvLib_CheckCapability_Indirect(pdev->ddd->main, capability) != 0;
}

}  // namespace

WORD GetInputTray(Pdev* pdev) {
  const auto source = static_cast<WORD>(PublicDevmode(pdev)->dmDefaultSource);
  const auto formTray = static_cast<WORD>(PdevItem(pdev, kItemFormSourceTray));
  stream::JobInfo& job = pdev->jobInfo;
  // A banner sheet is fed only in a job that takes its paper by form.
  WORD tray;
  if (HasCapability(pdev, kSourceFromDefaultSource)) {
    tray = source == kSourceFormSource ? formTray : source;
    if (source != kSourceFormSource && job.bannerMode == kBannerFirstSheet) job.bannerMode = 0;
  } else {
    tray = formTray == kTrayFromDefaultSource ? source : formTray;
    if (formTray == kTrayFromDefaultSource && job.bannerMode == kBannerFirstSheet) job.bannerMode = 0;
  }
  const WORD page = pdev->stream.pageCtrl.physicalPagesEnded;
  if (page == 0 && pdev->stream.pageCtrl.sheetNumber == 0) {
    job.firstTray = tray;
    if (job.bannerMode == kBannerFirstSheet &&
        queryDup_isEnableDuplex(pdev, &pdev->layoutInfo.outputPaper, job.bannerTray) != 1) {
      job.bannerSimplex = 1;
    }
  }
  // Sheets that carry several pages, and booklets, stay on the tray the job began with.
  if (job.booklet != 0 || pdev->layoutInfo.nup > 1) tray = job.firstTray;
  if (job.booklet == 0 && job.bannerMode == kBannerFirstSheet) {
    // The first sheet comes from the banner tray: its front, and its back when the banner paper takes
    // two sides. The banner mode ends at the first page past it, so that page reads its own tray.
    const bool twoSided = job.duplex == 2;
    if (page == 0 || (twoSided && page == 1 && job.bannerSimplex == 0)) {
      tray = job.bannerTray;
    } else if (page >= (twoSided ? 1 : 0)) {
      job.bannerMode = 0;
    }
  }
  return tray;
}

BYTE InputBinArgument(const Pdev* pdev, WORD tray) {
  if (pdev->ddd == nullptr || tray == 0) return 0;
  DddRecordHeader* found = nullptr;
  if (ddd_GetDataByIDX(FALSE, pdev->ddd->main, pdev->ddd->linked, DDD_CAT_INPUT_TRAY, tray, 0, &found) != DDD_OK ||
      found == nullptr) {
    return 0;
  }
  const BYTE argument = static_cast<BYTE>(reinterpret_cast<const DddTrayData*>(found)->kvtArgument);
  ddd_Free(&found);
  return argument;
}

bool GetPaperArgument(const Pdev* pdev, const stream::KvtPaperRecord& paper, PaperArgument* argument) {
  BYTE code = kPaperBySize;
  WORD width = paper.width, length = paper.length;
  const DddPaperData* model = pdev->outputForm.dddPaper;
  if (model != nullptr && model->portraitArgument != kNoPortraitArgument) {
    code = static_cast<BYTE>(model->portraitArgument);
    const bool fixed = model->paperLower.x == model->paperUpper.x && model->paperLower.y == model->paperUpper.y;
    if (fixed) {
      if (code != kPaperBySize) width = length = 0;
    } else if (code != kPaperBySize) {
      return false;
    } else if (width == kA4Width && length == kA4Length) {
      code = kPaperA4Code;
      width = length = 0;
    }
  }
  *argument = PaperArgument{code, width / 10.0f, length / 10.0f};
  return true;
}

}  // namespace kvt::render
