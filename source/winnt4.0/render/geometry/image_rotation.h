// Whether the device turns the page image by 90 degrees: the finisher's position decides first, then
// the way the paper feeds from its tray, each compared with the way the layout puts the page.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

// Orientation codes: the two feed directions; 0 undecided.
constexpr int kFeedUndecided = 0;
constexpr int kFeedOne = 1;
constexpr int kFeedTwo = 2;
// Acceptable-feed values of the device description: 1, 2, or 3 for both ways.
constexpr DWORD kFeedBoth = 3;
constexpr WORD kManualFeedTray = 4;

struct RotationQuestion {
  DWORD orientation;  // 0 portrait, 1 landscape
  WORD paper;
  WORD tray;
  BYTE manualFeedDirection;
  DWORD layoutValue;
  DWORD pagesPerSide;  // 2 for a booklet
  DWORD layoutOverride;
  WORD finishing[2];
};

int _Judge_WithFinishing(WORD paper, WORD firstCode, WORD secondCode);
// The orientation from the paper's acceptable feed in the tray (the device description's value).
int _Judge_PaperFeedOrient(DWORD feedable, WORD tray, BYTE manualFeedDirection);
int _Judge_WithLayout(DWORD orientation, DWORD value, DWORD pagesPerSide, DWORD layoutOverride);
// 1 rotate, 0 do not; feedable is the paper's acceptable feed in the question's tray (0 unknown).
BOOL JudgeImageRotation(const RotationQuestion* question, DWORD feedable);

}  // namespace kvt::render
