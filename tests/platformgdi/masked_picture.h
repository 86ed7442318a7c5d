// The preview pictures' masked drawing, built from GDI calls exactly as the property pages compose
// their layered pictures: pure magenta is transparent, every other colour (white included) opaque.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

namespace kvt::testgdi {

// Draws the bitmap masked at (x, y) of the target; false when a step fails.
bool DrawMasked(HDC target, HBITMAP part, int x, int y);

// A picture of the given parts composed off-screen at their places and copied to the target at
// (left, top); the background is filled with the brush first.
struct PlacedPart {
  HBITMAP bitmap;
  int x;
  int y;
};
bool DrawLayer(HDC target, const RECT& area, HBRUSH background, const std::vector<PlacedPart>& parts);

}  // namespace kvt::testgdi
