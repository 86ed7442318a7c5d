/*
 * Computes a stamp's rotation, start offset and tile grid once, then maps points of each instance
 * through them. The offset moves the rotated box so that it starts at the area's origin, before
 * the position code shifts it further. The caller runs n from 0 up to the count answered and
 * passes the same placement for each point.
 */
#include "stamp_placement.h"

#include <cmath>

namespace kvt::preview {
namespace {

constexpr std::int32_t kMaxInstances = 0x7FFFFFF;

// Tiles along one side: whole boxes, plus one for a remainder; one when the box cannot tile.
std::int32_t Tiles(float side, float box) {
  // Written as a negation so that a NaN box also takes one tile.
  if (!(box >= 1.0f)) return 1;
  const float whole = std::trunc(side / box);
  // Keeps the conversion to an integer in range for huge quotients and for NaN.
  if (!(whole < 32767.0f)) return 32767;
  std::int32_t count = static_cast<std::int32_t>(whole);
  // A side of 100 and a box of 30 give 3 whole tiles covering 90, so a fourth is added.
  if (static_cast<float>(count) * box < side) ++count;
  return count < 1 ? 1 : count;
}

}  // namespace

std::int32_t wml_create_wmc(float width, float height, float w, float h, std::int16_t angle, int frameKind,
                            int positionCode, WatermarkPlacement& p) {
  const float theta = static_cast<float>(angle) * 3.1415926536f / 180.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  float boxW = w, boxH = h;
  p = {};
  // An ellipse turns about its own centre: (w/2, h/2) maps to itself, and the box keeps its
  // unrotated size.
  if (frameKind == 2) {
    p.dx = w / 2 - (c * w / 2 + s * h / 2);
    p.dy = h / 2 - (-s * w / 2 + c * h / 2);
  } else if (angle >= 0) {
    boxW = c * w + s * h;
    boxH = s * w + c * h;
    // For angles up to 90 the corner (w, 0) rises to -s * w, the smallest y; this brings it back
    // to 0. The negative branch does the same for x with the corner (0, h).
    p.dy = s * w;
  } else {
    const float cn = std::cos(-theta), sn = std::sin(-theta);
    boxW = cn * w + sn * h;
    boxH = sn * w + cn * h;
    p.dx = sn * h;
  }
  p.m11 = c;
  p.m12 = s;
  p.m21 = -s;
  p.m22 = c;
  if (positionCode == 0) {
    p.stepX = boxW;
    p.stepY = boxH;
    p.columns = Tiles(width, boxW);
    p.rows = Tiles(height, boxH);
    // Multiplied in 64 bits and then capped: 32767 tiles on both sides give 1,073,676,289,
    // answered as 134,217,727.
    const std::int64_t count = std::int64_t{p.columns} * p.rows;
    return static_cast<std::int32_t>(count < kMaxInstances ? count : kMaxInstances);
  }
  const int horizontal = (positionCode >> 8) & 0xFF;
  const int vertical = positionCode & 0xFF;
  if (horizontal == 2) p.dx += width / 2 - boxW / 2;
  if (horizontal == 3) p.dx += width - boxW;
  if (vertical == 2) p.dy += height / 2 - boxH / 2;
  if (vertical == 3) p.dy += height - boxH;
  return 1;
}

bool wml_transPos(const WatermarkPlacement& p, std::int32_t n, float x, float y, PlacedPoint& out) {
  out = {x * p.m11 + y * p.m12 + p.dx, x * p.m21 + y * p.m22 + p.dy};
  // A positioned stamp has no grid, so n is ignored; this test also keeps the division by columns
  // below from dividing by zero.
  if (p.columns == 0) return true;
  if (n < 0 || std::int64_t{n} >= std::int64_t{p.columns} * p.rows) return false;
  out.x += static_cast<float>(n % p.columns) * p.stepX;
  out.y += static_cast<float>(n / p.columns) * p.stepY;
  return true;
}

}  // namespace kvt::preview
