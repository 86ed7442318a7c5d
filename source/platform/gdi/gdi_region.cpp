/*
 * Computes intersections, differences, unions, offsets and bounds on plain lists of half-open
 * rectangles, returning new regions and leaving the inputs alone. Subtraction is the core: it
 * splits rectangles around each cut, and union uses it to keep the lists free of overlap. Adjacent
 * rectangles are not merged, so the same area can be held in different lists.
 */
#include "platform/gdi/gdi_region.h"

#include <algorithm>

namespace kvt::gdi {
namespace {

// The parts of a outside b: at most four rectangles (above, below, left, right).
void SubtractRect(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  const RECT cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  if (IsEmpty(cut)) {
    // Without overlap the rectangle is kept whole; the pieces below are right only for a cut that
    // lies inside it.
    out.push_back(a);
    return;
  }
  // The upper and lower pieces take the full width and the side pieces only the cut's height, so
  // none overlap. Cutting {4, 4, 6, 6} from {0, 0, 10, 10} leaves areas 40, 40, 8 and 8, which is
  // 100 less 4.
  const RECT pieces[] = {{a.left, a.top, a.right, cut.top},
                         {a.left, cut.bottom, a.right, a.bottom},
                         {a.left, cut.top, cut.left, cut.bottom},
                         {cut.right, cut.top, a.right, cut.bottom}};
  for (const RECT& p : pieces) {
    if (!IsEmpty(p)) out.push_back(p);
  }
}

}  // namespace

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

Region Intersect(const Region& a, const Region& b) {
  Region out;
  for (const RECT& x : a.rects) {
    for (const RECT& y : b.rects) {
      const RECT c{std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right),
                   std::min(x.bottom, y.bottom)};
      if (!IsEmpty(c)) out.rects.push_back(c);
    }
  }
  return out;
}

Region Subtract(const Region& a, const Region& b) {
  std::vector<RECT> current = a.rects;
  for (const RECT& cut : b.rects) {
    std::vector<RECT> next;
    // Each cut works on what the earlier cuts left.
    for (const RECT& r : current) SubtractRect(r, cut, next);
    current = std::move(next);
  }
  return Region{std::move(current)};
}

Region Unite(const Region& a, const Region& b) {
  // Removing b from a first keeps shared area from being listed twice.
  Region out = Subtract(a, b);
  out.rects.insert(out.rects.end(), b.rects.begin(), b.rects.end());
  return out;
}

Region Offset(const Region& a, LONG dx, LONG dy) {
  Region out = a;
  for (RECT& r : out.rects) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return out;
}

RECT BoundingBox(const Region& a) {
  if (a.rects.empty()) return {0, 0, 0, 0};
  RECT box = a.rects.front();
  for (const RECT& r : a.rects) {
    box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
           std::max(box.bottom, r.bottom)};
  }
  return box;
}

// Rectangles are counted, not shapes: two that touch and form one larger rectangle still give
// COMPLEXREGION.
int Complexity(const Region& a) {
  if (a.rects.empty()) return NULLREGION;
  return a.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace kvt::gdi
