/*
 * Decides whether a path and its line can be drawn as one shape command, and does the rectangle
 * arithmetic for it. PathIsOneRect examines the path and IsDirect the line attributes. IsSelfClip
 * tells whether cutting the shape can replace a rectangle clip, and SelfClipFX does the cutting.
 * Path coordinates are 28.4 fixed point while clip rectangles are in pixels, so the clip is
 * converted first.
 */
#include "winnt4.0/render/path/path_shapes.h"

#include <algorithm>
#include <cstdint>

namespace kvt::render {
namespace {

// A pixel coordinate in 28.4, held inside the 32-bit range.
FIX ToFix(LONG v) { return static_cast<FIX>(std::clamp<int64_t>(int64_t{v} * 16, INT32_MIN, INT32_MAX)); }

}  // namespace

BOOL IsOneRect(FLONG flags, ULONG count, const POINTFIX* p) {
  if (count != 4 || p == nullptr || (flags & PD_BEZIERS) != 0 || (flags & PD_CLOSEFIGURE) == 0) return FALSE;
  // The first edge must be horizontal: (0,0) (160,0) (160,80) (0,80) passes, but the same corners
  // taken down the left side first do not, and are drawn as an ordinary path.
  return p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

bool PathIsOneRect(PATHOBJ* path, RECTFX* rect) {
  if (path == nullptr) return false;
  PATHOBJ_vEnumStart(path);
  PATHDATA record{};
  if (PATHOBJ_bEnum(path, &record)) return false;  // more than one record
  if (!IsOneRect(record.flags, record.count, record.pptfx)) return false;
  // Points 0 and 2 are opposite corners in drawing order, so left may exceed right until
  // KVT_WinRect2DevRectFX sorts them.
  if (rect != nullptr) *rect = RECTFX{record.pptfx[0].x, record.pptfx[0].y, record.pptfx[2].x, record.pptfx[2].y};
  return true;
}

BOOL IsDirect(const LINEATTRS* line, XFORMOBJ* xform, ULONG shape) {
  if (line == nullptr) return TRUE;
  if (line->cstyle != 0 && line->pstyle != nullptr) return FALSE;
  if ((line->fl & LA_GEOMETRIC) != 0) {
    if (shape == kShapeEllipse) return FALSE;
    XFORML m{};
    // A geometric width is in world units, so it suits a plain shape command only when world and
    // device units agree.
    if (xform == nullptr || XFORMOBJ_iGetXform(xform, &m) != GX_IDENTITY) return FALSE;
  }
  return TRUE;
}

BOOL IsSelfClip(PATHOBJ* path, CLIPOBJ* clip, const RECTL* bounds) {
  if (clip == nullptr || clip->iDComplexity != DC_RECT || bounds == nullptr) return FALSE;
  const RECTL& c = clip->rclBounds;
  const bool inside = bounds->left >= c.left && bounds->top >= c.top && bounds->right <= c.right &&
                      bounds->bottom <= c.bottom;
  // Nothing needs cutting here, and bDoClipObj sets no clip for such bounds either.
  if (inside) return FALSE;
  return path == nullptr || PathIsOneRect(path, nullptr) ? TRUE : FALSE;
}

void SelfClipFX(RECTFX* out, FIX left, FIX top, FIX right, FIX bottom, CLIPOBJ* clip) {
  const RECTL& c = clip->rclBounds;
  out->xLeft = std::max(left, ToFix(c.left));
  out->yTop = std::max(top, ToFix(c.top));
  out->xRight = std::min(right, ToFix(c.right));
  out->yBottom = std::min(bottom, ToFix(c.bottom));
}

void KVT_WinRect2DevRectFX(RECTFX* out, FIX left, FIX top, FIX right, FIX bottom, ULONG) {
  *out = RECTFX{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace kvt::render
