// Rectangle regions and the clipping of device contexts (kept in device coordinates).
#include "platform/gdi/gdi_canvas.h"
#include "platform/gdi/gdi_region.h"

using namespace kvt::gdi;

namespace {

// Everything a context could draw on, before any clipping.
const RECT kEverything{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27};

// Corners may come in either order, so (10, 20, 5, 8) becomes {5, 8, 10, 20}. The region code can
// then rely on left <= right and top <= bottom.
RECT Ordered(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Logical rectangle to device coordinates.
RECT ToDevice(const DcState& s, const RECT& r) {
  // Both origins only shift: with viewportOrg.x 10 and windowOrg.x 3, dx is 7 and logical x 5
  // lands on device x 12.
  const LONG dx = s.viewportOrg.x - s.windowOrg.x, dy = s.viewportOrg.y - s.windowOrg.y;
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Shared by IntersectClipRect and ExcludeClipRect. The new clip is worked out from the current one
// in device coordinates, so moving an origin later leaves it where it is.
int ChangeClip(HDC dc, int left, int top, int right, int bottom, bool exclude) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return ERROR;
  DcState& s = context->state;
  const Region cut{{ToDevice(s, Ordered(left, top, right, bottom))}};
  // An unclipped context holds an empty clip, so cutting from s.clip itself would leave nothing.
  // The huge rectangle stands in for "no limit yet".
  const Region current = s.clipped ? s.clip : Region{{kEverything}};
  s.clip = exclude ? Subtract(current, cut) : Intersect(current, cut);
  // Set even when the result is empty: the flag is what tells a clip that shuts out everything
  // from having no clip at all.
  s.clipped = true;
  return Complexity(s.clip);
}

}  // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  Guard guard(Lock());
  Region region;
  const RECT r = Ordered(left, top, right, bottom);
  // An empty rectangle gives a valid region with no rectangles in it, not a failure.
  if (!IsEmpty(r)) region.rects.push_back(r);
  return static_cast<HRGN>(AddObject(std::move(region)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Reuses the object behind the handle, so the handle stays good and its old rectangles are
// dropped. A zero-width or zero-height rectangle leaves the region empty.
BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Guard guard(Lock());
  Region* found = Find<Region>(region);
  if (found == nullptr) return FALSE;
  found->rects.clear();
  const RECT r = Ordered(left, top, right, bottom);
  if (!IsEmpty(r)) found->rects.push_back(r);
  return TRUE;
}

int WINAPI CombineRgn(HRGN target, HRGN a, HRGN b, int mode) {
  Guard guard(Lock());
  Region* out = Find<Region>(target);
  const Region* first = Find<Region>(a);
  const Region* second = Find<Region>(b);
  // RGN_COPY reads only the first source, so b may be null or stale for that mode alone.
  if (out == nullptr || first == nullptr || (mode != RGN_COPY && second == nullptr)) return ERROR;
  // Built apart from the target, which may be the same region as a or b, and which must stay
  // unchanged when the mode is unknown.
  Region result;
  switch (mode) {
    case RGN_AND: result = Intersect(*first, *second); break;
    case RGN_OR: result = Unite(*first, *second); break;
    // What lies in exactly one of the two: spans 0..10 and 5..15 leave 0..5 and 10..15.
    case RGN_XOR: result = Unite(Subtract(*first, *second), Subtract(*second, *first)); break;
    case RGN_DIFF: result = Subtract(*first, *second); break;
    case RGN_COPY: result = *first; break;
    default: return ERROR;
  }
  *out = std::move(result);
  return Complexity(*out);
}

int WINAPI GetRgnBox(HRGN region, RECT* box) {
  Guard guard(Lock());
  const Region* found = Find<Region>(region);
  if (found == nullptr || box == nullptr) return ERROR;
  *box = BoundingBox(*found);
  return Complexity(*found);
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y) {
  Guard guard(Lock());
  const Region* found = Find<Region>(region);
  if (found == nullptr) return FALSE;
  for (const RECT& r : found->rects) {
    // Right and bottom edges are outside: a rectangle from 0 to 10 holds x 9 but not x 10.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return TRUE;
  }
  return FALSE;
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return ERROR;
  if (region == nullptr) {
    // A null region lifts the clip. The stored region is emptied as well, and ChangeClip relies on
    // the flag to ignore it.
    context->state.clipped = false;
    context->state.clip = {};
    return SIMPLEREGION;
  }
  const Region* found = Find<Region>(region);
  if (found == nullptr) return ERROR;
  // The context keeps a copy; the caller still owns the region.
  context->state.clip = *found;
  context->state.clipped = true;
  return Complexity(*found);
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, false);
}

int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, true);
}

int WINAPI GetClipBox(HDC dc, RECT* box) {
  Guard guard(Lock());
  Canvas canvas(dc);
  if (!canvas.ok() || box == nullptr) return ERROR;
  const RECT bounds = canvas.Bounds();
  // The surface position of logical (0, 0); subtracting it turns surface bounds back into logical
  // ones. With the origin at 20, a left bound of 30 is reported as 10.
  const POINT zero = canvas.ToSurface(0, 0);
  *box = {bounds.left - zero.x, bounds.top - zero.y, bounds.right - zero.x, bounds.bottom - zero.y};
  // Empty visible bounds give NULLREGION whatever rectangles the clip still holds; only then does
  // the clip's own shape count.
  return IsEmpty(bounds) ? NULLREGION : (canvas.dc().state.clipped ? Complexity(canvas.dc().state.clip) : SIMPLEREGION);
}

}  // extern "C"
