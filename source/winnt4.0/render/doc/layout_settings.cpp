/*
 * Derives the layout record's N-up, poster and placement words from the devmode and the job
 * record. FillLayoutNup has to run first, because FillLayoutSettings reads the resulting page
 * count to decide on zoom. Both need the job's poster and booklet words already set, as these
 * switch off several settings. Some unknown values fall back to 0, while a bad binding side, zoom
 * or N-up order returns -1.
 */
#include "winnt4.0/render/doc/layout_settings.h"

#include "winnt4.0/render/job/page_records.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemRotate180 = 0x01B5;
constexpr DWORD kItemBindingSide = 0x010B;
constexpr DWORD kItemBindingFront = 0x010C;
constexpr DWORD kItemBindingBack = 0x010D;
constexpr DWORD kItemZoomOn = 0x0501;
constexpr DWORD kItemZoomPercent = 0x0107;
constexpr DWORD kItemShrink = 0x0503;
constexpr DWORD kItemPrintOrigin = 0x017E;
constexpr DWORD kItemAdjustPosition = 0x01CB;
constexpr DWORD kItemAdjustX = 0x01CC;
constexpr DWORD kItemAdjustY = 0x01CD;
constexpr DWORD kItemNupOrder = 0x0108;
constexpr ULONG kNupOrderMax = 6;
constexpr DWORD kCapNoSheetsForStoredJob = 0xFFFF0000 + 42;
constexpr DWORD kStoredJobBox = 3;
constexpr WORD kZoomMin = 25, kZoomMax = 400, kZoomNone = 100;
constexpr ULONG kRotateRuleMax = 3;
constexpr ULONG kPrintOriginMax = 4;

// Binding-margin side of the devmode's value: 0 none, 1 left, 2 right, 3 bottom, 4 top; -1 unknown.
constexpr int kBindingSides[] = {0, 1, 2, 1, 4, 3, 3, 2, 4};

// dmDuplex 1 one-sided, 2 long edge, 3 short edge -> binding 0, 2, 1.
DWORD Binding(SHORT duplex) { return duplex == 2 ? 2 : duplex == 3 ? 1 : 0; }

}  // namespace

INT FillLayoutSettings(Pdev* pdev) {
  stream::LayoutInfo& l = pdev->layoutInfo;
  const stream::JobInfo& job = pdev->jobInfo;
  const bool posterOrBooklet = job.poster != 0 || job.booklet != 0;
  const ULONG rule = PdevEffective(pdev, kItemRotate180) & 0xFF;
  // An unknown rule falls back to 0 instead of failing the set-up.
  l.rotate180Rule = static_cast<BYTE>(rule <= kRotateRuleMax ? rule : 0);
  l.duplexBinding = posterOrBooklet ? 0 : Binding(PublicDevmode(pdev)->dmDuplex);
  const ULONG side = PdevItem(pdev, kItemBindingSide) & 0xFF;
  // The table has nine entries, so 8 is accepted (top) and 9 fails. The test comes before the
  // poster and booklet rule, so a bad value fails for those jobs too.
  if (side >= sizeof(kBindingSides) / sizeof(kBindingSides[0])) return -1;
  const bool boxJob = PdevCapability(pdev, kCapNoSheetsForStoredJob) && job.storedJobType == kStoredJobBox;
  l.bindingSide = posterOrBooklet || boxJob ? 0 : static_cast<DWORD>(kBindingSides[side]);
  // Without a binding side the margins are forced to 0, whatever the devmode still holds.
  l.bindingMarginFront = l.bindingSide != 0 ? static_cast<WORD>(PdevItem(pdev, kItemBindingFront)) : 0;
  l.bindingMarginBack = l.bindingSide != 0 ? static_cast<WORD>(PdevItem(pdev, kItemBindingBack)) : 0;
  const bool severalPages = l.nup > 1;
  l.zoom = !severalPages && PdevItem(pdev, kItemZoomOn) != 0 ? 1 : 0;
  l.zoomPercent = l.zoom != 0 ? static_cast<WORD>(PdevItem(pdev, kItemZoomPercent)) : kZoomNone;
  // With zoom off the percentage is 100 and passes, so a stale item value does no harm; with zoom
  // on, 20 or 401 fails and 25 or 400 passes.
  if (l.zoomPercent < kZoomMin || l.zoomPercent > kZoomMax) return -1;
  // Zoom wins over shrinking: the two are not set together.
  l.shrink = l.zoom == 0 && PdevItem(pdev, kItemShrink) != 0 ? 1 : 0;
  const ULONG origin = PdevEffective(pdev, kItemPrintOrigin) & 0xFF;
  l.printOrigin = job.poster == 0 && origin >= 1 && origin <= kPrintOriginMax ? origin : 0;
  const ULONG adjust = PdevEffective(pdev, kItemAdjustPosition) & 0xFF;
  l.positionAdjust = adjust == 1 || adjust == 2 ? adjust : 0;
  // The offsets belong to adjustment 1; adjustment 2 is kept as a value, but with both offsets 0.
  l.positionAdjustX = l.positionAdjust == 1 ? static_cast<SHORT>(PdevItem(pdev, kItemAdjustX)) : 0;
  l.positionAdjustY = l.positionAdjust == 1 ? static_cast<SHORT>(PdevItem(pdev, kItemAdjustY)) : 0;
  return 0;
}

INT FillLayoutNup(Pdev* pdev) {
  stream::LayoutInfo& l = pdev->layoutInfo;
  const stream::JobInfo& job = pdev->jobInfo;
  const bool posterOrBooklet = job.poster != 0 || job.booklet != 0;
  const ULONG order = PdevItem(pdev, kItemNupOrder);
  // The order is checked even for a poster or booklet, which then ignores it and uses 0.
  if (order > kNupOrderMax) return -1;
  l.nup = posterOrBooklet ? 1 : job.nup;
  l.nupOrder = posterOrBooklet ? 0 : order;
  // Works on the record itself, so the page count and order have to be stored before this call.
  if (!stream::SetNupDividedNumber(&l)) return -1;
  l.posterColumns = job.poster != 0 ? job.posterColumns : 1;
  l.posterRows = job.poster != 0 ? job.posterRows : 1;
  return 0;
}

}  // namespace kvt::render
