#include "winnt4.0/render/doc/job_records_seed.h"

#include <cstring>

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

}  // namespace

INT SeedJobRecords(Pdev* pdev) {
  const DEVMODEW* dm = PublicDevmode(pdev);
  stream::JobInfo& job = pdev->jobInfo;
  stream::LayoutInfo& layout = pdev->layoutInfo;
  job.languageVersion = kLanguageVersionMax;
  job.colorMode = dm->dmColor == 2 ? 2 : 1;
  job.duplex = (dm->dmDuplex == 2 || dm->dmDuplex == 3) ? 2 : 1;
  job.nup = 1;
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
  layout.nup = 1;
  layout.nupColumns = 1;
  layout.nupRows = 1;
  layout.zoomPercent = 100;
  pdev->stream.pageCtrl.paperDirection = layout.orientation ? 3 : 1;
  return 0;
}

}  // namespace kvt::render
