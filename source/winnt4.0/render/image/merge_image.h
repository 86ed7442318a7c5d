// Linked image runs: images of one kind and format arriving in bands are bracketed by FF FA ... FF F9
// so that kvtspool treats them as one. The record lives with the PDEV.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

enum ImageCallKind : DWORD { kCallStretch = 0, kCallCopy = 1, kCallBitBlt = 2, kCallNone = 3 };

struct MergeImage {
  DWORD callKind;
  DWORD runOpen;
  DWORD width;   // 0 when the run's width varies
  DWORD height;  // 0 when the run's height varies
  DWORD format;
  DWORD firstWidth;
  DWORD firstHeight;
};
static_assert(sizeof(MergeImage) == 28);

// A new PDEV starts with no run and no last image.
void EnableMergeImage(Pdev* pdev);
MergeImage* MergeImageOf(Pdev* pdev);

// Decides whether the image continues the open run or starts a new one (ending the old). 1 or 0.
BOOL CheckLinkImage(Pdev* pdev, SURFOBJ* source, const RECTL* target, DWORD kind, DWORD operation, DWORD callKind,
                    LONG width, LONG height);
// Ends an open run (FF F9) and forgets the last image. 1 or 0 when the write failed.
BOOL SendMergeImage(Pdev* pdev);

}  // namespace kvt::render
