// Shape decisions of the path workers: a path that is one rectangle or an ellipse can go out as a
// box or an ellipse command; a rectangle clip around a one-rectangle fill can be applied by
// intersection instead of a clip command.
#pragma once

#include "platform/engine/engine_draw.h"
#include "platform/engine/ddi_types.h"

namespace kvt::render {

enum DirectShape : ULONG { kShapeEllipse = 1, kShapeRect = 2 };

// Four points, not Beziers, closed, axis-aligned and traced first along x.
BOOL IsOneRect(FLONG flags, ULONG count, const POINTFIX* points);
// The path is a single record that IsOneRect accepts; its rectangle (28.4, as traced) in *rect.
bool PathIsOneRect(PATHOBJ* path, RECTFX* rect);
// 0 for a styled line, or a geometric one that is an ellipse or has a transform other than identity.
BOOL IsDirect(const LINEATTRS* line, XFORMOBJ* xform, ULONG shape);
// A single-rectangle clip that does not hold the bounds, around a path (when given) of one rectangle.
BOOL IsSelfClip(PATHOBJ* path, CLIPOBJ* clip, const RECTL* bounds);
// The 28.4 rectangle intersected with the clip rectangle.
void SelfClipFX(RECTFX* out, FIX left, FIX top, FIX right, FIX bottom, CLIPOBJ* clip);
// The rectangle with left <= right and top <= bottom.
void KVT_WinRect2DevRectFX(RECTFX* out, FIX left, FIX top, FIX right, FIX bottom, ULONG mode);

}  // namespace kvt::render
