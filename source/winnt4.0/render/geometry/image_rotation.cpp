/*
 * Tells whether a page image needs a quarter turn by reducing the paper feed and the layout to the
 * same orientation codes and comparing them. The feed code comes from the finishing codes or, when
 * they leave it open, from the device description's entry for the paper in its tray. The layout
 * code follows from the orientation and the pages per side. Nothing is kept between calls; the
 * tray record is fetched when needed and freed at once.
 */
#include "winnt4.0/render/geometry/image_rotation.h"

#include "core/ddd/ddd_access.h"
#include "core/handle/cddd_handle.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

constexpr WORD kPaperA3 = 8;
constexpr WORD kPaperA4 = 9;
constexpr WORD kPaperB4 = 12;
constexpr WORD kPaperB5 = 13;
constexpr DWORD kLandscape = 1;

// The orientation one finishing code asks for; 0 lets the next code decide.
int FinishingOrientation(WORD paper, WORD code) {
  switch (code) {
    case 0x0101:
    case 0x0202:
      return kFeedOne;
    case 0x0303:
    case 0x0404:
      return kFeedTwo;
    case 0x0606:
      // For this code the paper size decides; a size outside these four leaves the question to the
      // next source.
      if (paper == kPaperA3 || paper == kPaperB4) return kFeedOne;
      if (paper == kPaperA4 || paper == kPaperB5) return kFeedTwo;
      return kFeedUndecided;
    default:
      return kFeedUndecided;
  }
}

}  // namespace

int _Judge_WithFinishing(WORD paper, WORD firstCode, WORD secondCode) {
  const int first = FinishingOrientation(paper, firstCode);
  // The second code counts only when the first is undecided: 0x0101 followed by 0x0303 gives
  // kFeedOne.
  return first != kFeedUndecided ? first : FinishingOrientation(paper, secondCode);
}

DWORD _ddd_getFeedableOrientation(DddOpenFile* main, DddOpenFile* linked, WORD tray, WORD paper) {
  constexpr WORD kItemInputTray = 0x8002;
  WORD category = 0;
  void* record = nullptr;
  if (ddma_GetDataX(TRUE, main, linked, kItemInputTray, &tray, &category, &record) != DDD_OK || record == nullptr)
    return 0;
  const auto* trayRecord = static_cast<const DddRecordHeader*>(record);
  DWORD feedable = 0;
  const WORD* element = nullptr;
  // Papers are numbered from 1, and the n that finds the paper also picks its feed id, so both
  // calls must use the same n.
  for (WORD n = 1; ddd_GetAcceptablePaperID(trayRecord, n, &element) == DDD_OK && element != nullptr; ++n) {
    if (*element != paper) continue;
    WORD id = 0;
    feedable = ddd_GetAcceptableFeedID(trayRecord, n, &id) == DDD_OK ? id : 0;
    // Leaves the loop and not the function, so that the record is still freed below.
    break;
  }
  ddd_Free(&record);
  return feedable;
}

int _Judge_PaperFeedOrient(Pdev* pdev, WORD paper, WORD tray, BYTE manualFeedDirection) {
  if (pdev == nullptr || pdev->ddd == nullptr) return kFeedUndecided;
  return FeedOrientation(_ddd_getFeedableOrientation(pdev->ddd->main, pdev->ddd->linked, tray, paper), tray,
                         manualFeedDirection);
}

int FeedOrientation(DWORD feedable, WORD tray, BYTE manualFeedDirection) {
  switch (feedable) {
    case 1:
      return kFeedOne;
    case 2:
      return kFeedTwo;
    case kFeedBoth:
      // Paper that feeds both ways goes in as the user lays it in the manual tray; from any other
      // tray it counts as kFeedTwo.
      if (tray == kManualFeedTray) return manualFeedDirection == 1 ? kFeedTwo : kFeedOne;
      return kFeedTwo;
    default:
      return kFeedUndecided;
  }
}

int _Judge_WithLayout(DWORD orientation, DWORD, DWORD pagesPerSide, DWORD) {
  const bool sideways = pagesPerSide == 2 || pagesPerSide == 8;
  const bool landscape = orientation == kLandscape;
  // Pages put 2 or 8 to a side lie across the sheet, which flips the answer: portrait 2-up gives
  // kFeedTwo, as landscape 1-up does.
  if (sideways) return landscape ? kFeedOne : kFeedTwo;
  return landscape ? kFeedTwo : kFeedOne;
}

BOOL JudgeImageRotation(Pdev* pdev, const RotationQuestion* q) {
  if (q == nullptr) return FALSE;
  int f = _Judge_WithFinishing(q->paper, q->finishing[0], q->finishing[1]);
  if (f == kFeedUndecided) f = _Judge_PaperFeedOrient(pdev, q->paper, q->tray, q->manualFeedDirection);
  // Must come before the comparison: the layout code is never 0, so an undecided feed would always
  // ask for a rotation.
  if (f == kFeedUndecided) return FALSE;
  return f != _Judge_WithLayout(q->orientation, q->layoutValue, q->pagesPerSide, q->layoutOverride) ? TRUE : FALSE;
}

}  // namespace kvt::render
