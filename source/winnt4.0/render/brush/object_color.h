// Pen and brush colours, patterns and the raster operation of a drawing call, and the see-through
// colour of stamps.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

enum StampLevel : ULONG { kStampSeeThrough25 = 25, kStampSeeThrough50 = 50, kStampSeeThrough75 = 75 };

// target: stream::kTargetPen or kTargetBrush. origin and brush may be null. 1 written, 0 failed.
BOOL SetObjectColor(Pdev* pdev, BYTE target, const POINTL* origin, BRUSHOBJ* brush, ROP4 rop4);
BOOL SetStampColor(Pdev* pdev, BYTE target, ULONG level);

// Stamps drawn with see-through on.
bool StampSeeThrough(Pdev* pdev);

}  // namespace kvt::render
