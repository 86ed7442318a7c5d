#include "core/stamps/stamp_placement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415926536f;

bool Finite(float v) { return std::isfinite(v); }

// Tiles of a box along one side of the area, as a 16-bit count; 0 when they do not fit one.
WORD TileCount(float side, float box) {
  const float whole = std::trunc(side / box);
  if (!Finite(whole) || whole >= 65535.0f) return 0;
  auto count = static_cast<LONG>(whole);
  if (static_cast<float>(count) * box < side) ++count;
  return count > 65535 ? WORD{0} : static_cast<WORD>(count);
}

}  // namespace

LONG wml_create_wmc(const PointF* area, const PointF* box, SHORT angle, int frame, WORD position,
                    WaterMarkTransform* out) {
  if (area == nullptr || box == nullptr || out == nullptr) return -1;
  *out = WaterMarkTransform{};
  const float theta = static_cast<float>(angle) * kPi / 180.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  const float w = box->x, h = box->y;
  float boxW = w, boxH = h;
  if (frame == kFrameEllipse) {
    out->dx = w / 2 - (c * w / 2 + s * h / 2);
    out->dy = h / 2 - (-s * w / 2 + c * h / 2);
  } else {
    // The turned corners are (0, 0), (w c, -w s), (h s, h c) and their sum: the upright box around
    // them spans |w c| + |h s| by |w s| + |h c|, and its least x and y move to the origin.
    const float wc = w * c, ws = w * s, hc = h * c, hs = h * s;
    boxW = std::fabs(wc) + std::fabs(hs);
    boxH = std::fabs(ws) + std::fabs(hc);
    out->dx = -(std::min(0.0f, wc) + std::min(0.0f, hs));
    out->dy = -(std::min(0.0f, -ws) + std::min(0.0f, hc));
  }
  out->m11 = c;
  out->m12 = s;
  out->m21 = -s;
  out->m22 = c;
  // Nothing is placed in an area or for a box under one pixel, nor from values that are no numbers.
  if (!Finite(area->x) || !Finite(area->y) || !Finite(boxW) || !Finite(boxH) || area->x < 1 || area->y < 1 ||
      boxW < 1 || boxH < 1) {
    return 0;
  }
  if (position == 0) {
    // A box larger than the area along a side is centred on it: from the area's corner the page
    // would show only the box's corner, for a long text nothing of the text at all.
    if (boxW > area->x) out->dx += (area->x - boxW) / 2;
    if (boxH > area->y) out->dy += (area->y - boxH) / 2;
    out->stepX = boxW;
    out->stepY = boxH;
    out->columns = TileCount(area->x, boxW);
    out->rows = TileCount(area->y, boxH);
    const LONG count = static_cast<LONG>(out->columns) * out->rows;
    return count < kMostWaterMarkInstances ? count : kMostWaterMarkInstances;
  }
  const int horizontal = (position >> 8) & 0xF, vertical = position & 0xF;
  if (horizontal == 2) out->dx += area->x / 2 - boxW / 2;
  if (horizontal == 3) out->dx += area->x - boxW;
  if (vertical == 2) out->dy += area->y / 2 - boxH / 2;
  if (vertical == 3) out->dy += area->y - boxH;
  return 1;
}

int wml_transPos(const WaterMarkTransform* t, const PointF* point, LONG instance, PointF* out) {
  if (t == nullptr || point == nullptr || out == nullptr || instance < 0) return -1;
  float x = point->x * t->m11 + point->y * t->m12 + t->dx;
  float y = point->x * t->m21 + point->y * t->m22 + t->dy;
  if (t->columns != 0 || t->rows != 0) {
    // The same counts wml_create_wmc made: an instance past them is refused.
    if (t->columns == 0 || instance >= static_cast<LONG>(t->columns) * t->rows) return -1;
    x += static_cast<float>(instance % t->columns) * t->stepX;
    y += static_cast<float>(instance / t->columns) * t->stepY;
  } else if (instance != 0) {
    return -1;
  }
  *out = PointF{x, y};
  return 0;
}

PointF GetFrameBBoxSize(int frame, float w, float h, LONG pen) {
  const auto p = static_cast<float>(pen);
  if (frame == kFrameEllipse) {
    const float d = std::sqrt(w * w + h * h) + 2 * p;
    return {d, d};
  }
  return {w * 1.2f + p, h * 1.2f + p};
}

bool GetFramePoint(int frame, const WaterMarkTransform& t, PointF box, LONG pen, LONG instance,
                   std::vector<POINT>* points) {
  points->clear();
  const float half = static_cast<float>(pen) / 2;
  auto place = [&](float x, float y) {
    const PointF in{x, y};
    PointF out{};
    if (wml_transPos(&t, &in, instance, &out) != 0) return false;
    points->push_back(POINT{static_cast<LONG>(out.x), static_cast<LONG>(out.y)});
    return true;
  };
  if (frame == kFrameRectangle) {
    return place(half, half) && place(box.x - half, half) && place(box.x - half, box.y - half) &&
           place(half, box.y - half);
  }
  if (!place(box.x / 2, box.y / 2)) return false;
  const POINT centre = points->front();
  const LONG halfPen = pen / 2;
  const auto rx = static_cast<LONG>(box.x / 2) - halfPen, ry = static_cast<LONG>(box.y / 2) - halfPen;
  *points = {POINT{centre.x - rx, centre.y - ry}, POINT{centre.x + rx, centre.y + ry}};
  return true;
}
