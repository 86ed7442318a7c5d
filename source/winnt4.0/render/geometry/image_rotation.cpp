#include "winnt4.0/render/geometry/image_rotation.h"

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
  return first != kFeedUndecided ? first : FinishingOrientation(paper, secondCode);
}

int _Judge_PaperFeedOrient(DWORD feedable, WORD tray, BYTE manualFeedDirection) {
  switch (feedable) {
    case 1:
      return kFeedOne;
    case 2:
      return kFeedTwo;
    case kFeedBoth:
      if (tray == kManualFeedTray) return manualFeedDirection == 1 ? kFeedTwo : kFeedOne;
      return kFeedTwo;
    default:
      return kFeedUndecided;
  }
}

int _Judge_WithLayout(DWORD orientation, DWORD, DWORD pagesPerSide, DWORD) {
  const bool sideways = pagesPerSide == 2 || pagesPerSide == 8;
  const bool landscape = orientation == kLandscape;
  if (sideways) return landscape ? kFeedOne : kFeedTwo;
  return landscape ? kFeedTwo : kFeedOne;
}

BOOL JudgeImageRotation(const RotationQuestion* q, DWORD feedable) {
  if (q == nullptr) return FALSE;
  int f = _Judge_WithFinishing(q->paper, q->finishing[0], q->finishing[1]);
  if (f == kFeedUndecided) f = _Judge_PaperFeedOrient(feedable, q->tray, q->manualFeedDirection);
  if (f == kFeedUndecided) return FALSE;
  return f != _Judge_WithLayout(q->orientation, q->layoutValue, q->pagesPerSide, q->layoutOverride) ? TRUE : FALSE;
}

}  // namespace kvt::render
