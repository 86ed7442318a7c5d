// Where stamps and header/footer texts go on the page: the placement transform of one text box in
// an area (rotated by the font's escapement, positioned by a code or repeated over the area), the
// points of its frame, and the joining of header/footer parts that share a place. The stamp preview
// uses the same geometry.
#pragma once

#include <string>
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
// arguments. A position code of 0 tiles the area; bits 8-11 place horizontally (1 left, 2 centre, 3
// right) and bits 0-3 vertically (1 top, 2 middle, 3 bottom). An area or box under one pixel, or
// a value that is not finite, tiles nothing (0 instances).
LONG wml_create_wmc(const PointF* area, const PointF* box, SHORT angle, int frame, WORD position,
                    WaterMarkTransform* out);
// The point of instance n: 0, or -1 for null arguments or an instance past the tiles.
int wml_transPos(const WaterMarkTransform* transform, const PointF* point, LONG instance, PointF* out);

// The frame box around a text box of (w, h) with a pen of width `pen`.
PointF GetFrameBBoxSize(int frame, float w, float h, LONG pen);
// The frame's pen width: the font height in pixels x 0.07 for a bold font, else x 0.06, truncated.
LONG FramePenWidth(LONG pointHeight, LONG resolution, bool bold);
// The frame of instance n in device pixels: 4 corners of a rectangle, or the ellipse's bounding
// box as two points. False when the instance is past the tiles.
bool GetFramePoint(int frame, const WaterMarkTransform& transform, PointF frameBox, LONG pen, LONG instance,
                   std::vector<POINT>* points);

// A LOGFONT height or width in points as device pixels at the resolution (negative: character height).
LONG PointsToPixels(LONG points, LONG resolution);

// The texts of the six header/footer parts drawn in place order: a part is followed by every later
// part with the same placement code (" : " between them; an empty user-and-host part is left out);
// parts with code 0xFFFF are not drawn. Entries are {placement code, text}.
struct PlacedText {
  WORD code;
  std::u16string text;
};
std::vector<PlacedText> JoinHeaderFooterParts(const WORD (&codes)[6], const std::u16string (&texts)[6]);
