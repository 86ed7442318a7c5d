// Where a stamp or header/footer text goes on a page area: the placement transform of one text box
// (rotated by the font's escapement, positioned by a code or repeated over the area) and the points of
// its frame. The printed stamp and the stamp preview both place their boxes with these functions.
// All arithmetic in 32-bit floating point.
#pragma once

#include <vector>

#include "platform/win/types.h"

// The placement of a box: rotation, offset of instance 0, tile pitch and tile counts (both 0 for a
// single placement).
struct WaterMarkTransform {
  float m11, m12, m21, m22;
  float dx, dy;
  float stepX, stepY;
  WORD columns, rows;
};

struct PointF {
  float x, y;
};

// Frame kinds.
inline constexpr int kFrameNone = 0, kFrameRectangle = 1, kFrameEllipse = 2;
// Most instances one text tiles.
inline constexpr LONG kMostWaterMarkInstances = 0x7FFFFFF;

// Fills the transform for a box (w, h) in an area (W, H): the number of instances, or -1 for null
// arguments. The box turns by `angle` degrees (counter-clockwise on the page, any angle); the placed
// box is the upright rectangle around the turned one, and the offset puts that rectangle's corner at
// the area's origin (an ellipse frame turns about its own centre and keeps its box). A position code
// of 0 tiles the area; bits 8-11 place horizontally (1 left, 2 centre, 3 right) and bits 0-3
// vertically (1 top, 2 middle, 3 bottom). An area or box under one pixel, or a value that is not
// finite, tiles nothing (0 instances).
LONG wml_create_wmc(const PointF* area, const PointF* box, SHORT angle, int frame, WORD position,
                    WaterMarkTransform* out);
// The point of instance n: 0, or -1 for null arguments or an instance past the tiles.
int wml_transPos(const WaterMarkTransform* transform, const PointF* point, LONG instance, PointF* out);

// The frame box around a text box of (w, h) with a pen of width `pen`; the text sits centred in it.
PointF GetFrameBBoxSize(int frame, float w, float h, LONG pen);
// The frame of instance n: 4 corners of a rectangle, or the ellipse's bounding box as two points.
// False when the instance is past the tiles.
bool GetFramePoint(int frame, const WaterMarkTransform& transform, PointF frameBox, LONG pen, LONG instance,
                   std::vector<POINT>* points);
