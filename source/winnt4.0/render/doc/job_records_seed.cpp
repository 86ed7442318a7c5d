#include "winnt4.0/render/doc/job_records_seed.h"

#include <cstring>

#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr WORD kA4Width = 2100;
constexpr WORD kA4Length = 2970;
constexpr WORD kDefaultMargin = 42;  // 4.2 mm

// A paper record with even margins, the imageable area centred.
stream::KvtPaperRecord PaperRecord(WORD paper, WORD width, WORD length) {
  stream::KvtPaperRecord p{};
  p.paper = paper;
  p.width = width;
  p.length = length;
  const WORD margin = width > 2 * kDefaultMargin && length > 2 * kDefaultMargin ? kDefaultMargin : 0;
  p.imageableWidth = static_cast<WORD>(width - 2 * margin);
  p.imageableLength = static_cast<WORD>(length - 2 * margin);
  p.xOffset = static_cast<WORD>((width - p.imageableWidth + 1) / 2);
  p.yOffset = static_cast<WORD>((length - p.imageableLength + 1) / 2);
  p.leftMargin = p.xOffset;
  p.rightMargin = static_cast<WORD>(width - p.imageableWidth - p.xOffset);
  p.topMargin = p.yOffset;
  p.bottomMargin = static_cast<WORD>(length - p.yOffset - p.imageableLength);
  return p;
}

struct NupGrid {
  WORD pages, columns, rows;
};
constexpr NupGrid kNupGrids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {6, 2, 3}, {8, 2, 4},
                                 {9, 3, 3}, {16, 4, 4}, {25, 5, 5}, {32, 4, 8}};
constexpr DDMID kItemPagesPerSide = 0x0127;
constexpr DWORD kNupOrderAcrossThenDown = 3;

// Pages per sheet side from the devmode; a value without a grid prints one page per side.
NupGrid PagesPerSide(Pdev* pdev) {
  DWORD type = 0, size = 0, area = 0;
  BYTE value[8] = {};
  WORD pages = 1;
  if (dma_GetValue(kItemPagesPerSide, pdev->devmode, pdev->printerData, &type, &size, value, &area) == 0) {
    pages = size == 1 ? value[0] : static_cast<WORD>(value[0] | value[1] << 8);
  }
  for (const NupGrid& g : kNupGrids) {
    if (g.pages == pages) return g;
  }
  return kNupGrids[0];
}

}  // namespace

INT SeedJobRecords(Pdev* pdev) {
  const DEVMODEW* dm = PublicDevmode(pdev);
  stream::JobInfo& job = pdev->jobInfo;
  stream::LayoutInfo& layout = pdev->layoutInfo;
  job.languageVersion = kLanguageVersionMax;
  job.colorMode = dm->dmColor == 2 ? 2 : 1;
  job.duplex = (dm->dmDuplex == 2 || dm->dmDuplex == 3) ? 2 : 1;
  const NupGrid grid = PagesPerSide(pdev);
  job.nup = grid.pages;
  job.copies = static_cast<WORD>(pdev->copies);
  job.outputFollowsInput = 1;
  job.thinLineMode = -1;
  job.subpathMode = -1;

  const WORD resolution = dm->dmPrintQuality > 0 ? static_cast<WORD>(dm->dmPrintQuality) : kDefaultResolution;
  layout.resolutionX = resolution;
  layout.resolutionY = resolution;
  const bool explicitSize = dm->dmPaperWidth > 0 && dm->dmPaperLength > 0;
  const WORD width = explicitSize ? static_cast<WORD>(dm->dmPaperWidth) : kA4Width;
  const WORD length = explicitSize ? static_cast<WORD>(dm->dmPaperLength) : kA4Length;
  layout.inputPaper = PaperRecord(static_cast<WORD>(dm->dmPaperSize), width, length);
  layout.outputPaper = layout.inputPaper;
  layout.outputPaper.twoSided = 1;
  layout.orientation = dm->dmOrientation == 2 ? 1 : 0;
  layout.nup = grid.pages;
  layout.nupColumns = grid.columns;
  layout.nupRows = grid.rows;
  layout.nupOrder = kNupOrderAcrossThenDown;
  layout.zoomPercent = 100;
  pdev->stream.pageCtrl.paperDirection = layout.orientation ? 3 : 1;
  return 0;
}

INT RebuildJobRecords(Pdev* pdev) {
  const stream::JobInfo job = pdev->jobInfo;
  const stream::LayoutInfo layout = pdev->layoutInfo;
  std::memset(&pdev->jobInfo, 0, sizeof(pdev->jobInfo));
  std::memset(&pdev->layoutInfo, 0, sizeof(pdev->layoutInfo));
  const INT result = SeedJobRecords(pdev);
  stream::JobInfo& rebuilt = pdev->jobInfo;
  std::memcpy(rebuilt.documentName, job.documentName, sizeof(job.documentName));
  std::memcpy(rebuilt.secondName, job.secondName, sizeof(job.secondName));
  std::memcpy(rebuilt.zpkStatus, job.zpkStatus, sizeof(job.zpkStatus));
  rebuilt.formFileOff = job.formFileOff;
  rebuilt.escapeBracket = job.escapeBracket;
  rebuilt.printerHandle = job.printerHandle;
  std::memcpy(pdev->layoutInfo.applicationMargins, layout.applicationMargins, sizeof(layout.applicationMargins));
  pdev->layoutInfo.applicationMarginPaper = layout.applicationMarginPaper;
  return result;
}

}  // namespace kvt::render
