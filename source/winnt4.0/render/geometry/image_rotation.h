// Whether the device turns the page image by 90 degrees: the finisher's position decides first, then
// the way the paper feeds from its tray, each compared with the way the layout puts the page.
#pragma once

#include "platform/win/types.h"

struct DddOpenFile;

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

struct Pdev;

int _Judge_WithFinishing(WORD paper, WORD firstCode, WORD secondCode);
// The paper's acceptable feed in the tray from the device description: 0-3, 0 when the tray does
// not list the paper or its record cannot be read.
DWORD _ddd_getFeedableOrientation(DddOpenFile* main, DddOpenFile* linked, WORD tray, WORD paper);
// The orientation an acceptable feed value gives in the tray.
int FeedOrientation(DWORD feedable, WORD tray, BYTE manualFeedDirection);
int _Judge_PaperFeedOrient(Pdev* pdev, WORD paper, WORD tray, BYTE manualFeedDirection);
int _Judge_WithLayout(DWORD orientation, DWORD value, DWORD pagesPerSide, DWORD layoutOverride);
// 1 rotate, 0 do not.
BOOL JudgeImageRotation(Pdev* pdev, const RotationQuestion* question);

}  // namespace kvt::render
