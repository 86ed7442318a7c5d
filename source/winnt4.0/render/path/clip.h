// Keeps the device's clip in step with the engine's clip objects. The last complex clip path is
// cached, so the same clip used again is not written again.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

// Results of DoCacheClipPath.
enum ClipCacheResult : int { kClipCacheFailed = 0, kClipCacheSame = 1, kClipCacheNew = 2, kClipCacheUncached = 3 };

// Applies the clip for a drawing with the given device bounds (either may be null). 1 or 0.
BOOL bDoClipObj(Pdev* pdev, CLIPOBJ* clip, const RECTL* bounds);
int DoCacheClipPath(Pdev* pdev, PATHOBJ* clipPath);

}  // namespace kvt::render
