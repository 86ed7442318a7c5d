// Where a stamp goes on a page area: its rotated box, start offset and, when repeated, the tiles.
// All arithmetic in 32-bit floating point, as the print-time drawing does.
#pragma once

#include <cstdint>

namespace kvt::preview {

struct WatermarkPlacement {
  float m11, m12, m21, m22;
  float dx, dy;
  float stepX, stepY;
  std::int32_t columns;  // 0 for a positioned stamp
  std::int32_t rows;
};

struct PlacedPoint {
  float x, y;
};

// Builds the placement for an area (width, height), a box (w, h), an angle in degrees, the frame
// kind (2 ellipse) and the position code (0 repeat over the area, else horizontal in the high byte and vertical in
// the low byte: 1 start, 2 centre, 3 end). Answers the number of instances.
// A repeated stamp whose rotated box is not at least one unit on a side cannot tile: it takes one
// tile on that side, so the count never runs past the instances that reach the area.
std::int32_t wml_create_wmc(float width, float height, float w, float h, std::int16_t angle, int frameKind,
                            int positionCode, WatermarkPlacement& placement);

// The point (x, y) of instance n; false for an instance past the tiles.
bool wml_transPos(const WatermarkPlacement& placement, std::int32_t n, float x, float y, PlacedPoint& out);

}  // namespace kvt::preview
