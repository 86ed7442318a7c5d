// Regions as lists of non-overlapping rectangles, and the algebra on them.
#pragma once

#include "platform/gdi/gdi_objects.h"

namespace kvt::gdi {

bool IsEmpty(const RECT& r);
Region Intersect(const Region& a, const Region& b);
Region Subtract(const Region& a, const Region& b);
Region Unite(const Region& a, const Region& b);
Region Offset(const Region& a, LONG dx, LONG dy);
RECT BoundingBox(const Region& a);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int Complexity(const Region& a);

}  // namespace kvt::gdi
