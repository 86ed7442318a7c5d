// Paths of the engine stand-in: subpaths of line and Bezier records, handed to the driver record by
// record, split into pieces no longer than the enumeration's record size.
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/engine_path_internal.h"

namespace kvt::engine {
namespace {

// Records a path from moves, lines and Beziers and plays it back in pieces. PATHOBJ_bMoveTo opens
// a subpath, AppendSegments extends its last record or adds one when the kind changes, and
// PATHOBJ_bCloseFigure ends it. PATHOBJ_vEnumStart cuts the records up through SplitRecord and
// PATHOBJ_bEnum walks the result. The pieces point into the records' own points, so a path must
// not be extended while it is enumerated; restart the enumeration after a change.
std::atomic<size_t> gLivePaths{0};

// An unchecked downcast: each PATHOBJ passed in must come from NewEnginePath.
EnginePath* Of(PATHOBJ* path) { return static_cast<EnginePath*>(path); }

// A record may take another segment of this kind: a line record takes lines, a Bezier record
// Beziers, and a bare move-to takes either.
PathRecord* OpenRecord(EnginePath* p, bool beziers) {
  if (p->records.empty() || p->closed) return nullptr;
  PathRecord& last = p->records.back();
  // A lone move-to point has no kind yet; the first segment after it decides.
  const bool bare = (last.flags & PD_BEGINSUBPATH) != 0 && last.points.size() == 1;
  if (bare) {
    if (beziers) last.flags |= PD_BEZIERS;
    return &last;
  }
  return ((last.flags & PD_BEZIERS) != 0) == beziers ? &last : nullptr;
}

bool AppendSegments(PATHOBJ* path, const POINTFIX* points, ULONG count, bool beziers) {
  if (path == nullptr || points == nullptr || count == 0) return false;
  EnginePath* p = Of(path);
  if (p->records.empty() || p->closed) return false;  // a segment needs a current point
  PathRecord* r = OpenRecord(p, beziers);
  if (r == nullptr) {
    // The new record has no start point of its own; it continues from the last point of the record
    // before. A move, two lines and one Bezier give a record of 3 points and a Bezier record of 3.
    p->records.push_back({beziers ? static_cast<FLONG>(PD_BEZIERS) : 0u, {}});
    r = &p->records.back();
  }
  r->points.insert(r->points.end(), points, points + count);
  // Six Bezier points count as 2 curves, six line points as 6.
  p->cCurves += beziers ? count / 3 : count;
  if (beziers) p->fl |= PO_BEZIERS;
  return true;
}

// The pieces one record reaches the driver in. A Bezier piece holds whole segments.
void SplitRecord(const PathRecord& r, ULONG maxPoints, std::vector<PATHDATA>* out) {
  const bool beziers = (r.flags & PD_BEZIERS) != 0;
  const bool begins = (r.flags & PD_BEGINSUBPATH) != 0;
  size_t at = 0;
  const size_t n = r.points.size();
  // The second condition lets a record without points still yield one empty piece; the break below
  // then ends the loop.
  while (at < n || (n == 0 && at == 0)) {
    size_t take = n - at;
    if (maxPoints != 0) {
      const size_t lead = at == 0 && begins ? 1 : 0;
      // The lead is the move-to point, which comes on top of whole segments. With maxPoints 8, a
      // Bezier record of 1 + 9 points has room for 7, cut to 6, so its pieces hold 7 and 3 points.
      // A limit too small for one segment is raised to fit it.
      size_t room = std::max<size_t>(maxPoints, lead + (beziers ? 3 : 1)) - lead;
      if (beziers) room -= room % 3;
      take = std::min(take, lead + room);
    }
    FLONG flags = r.flags & PD_BEZIERS;
    // Start flags go on the first piece and end flags on the last, so a split record still reads
    // as one subpath.
    if (at == 0) flags |= r.flags & (PD_BEGINSUBPATH | PD_RESETSTYLE);
    if (at + take >= n) flags |= r.flags & (PD_ENDSUBPATH | PD_CLOSEFIGURE);
    out->push_back({flags, static_cast<ULONG>(take), const_cast<POINTFIX*>(r.points.data() + at)});
    at += take;
    if (take == 0) break;
  }
}

}  // namespace

EnginePath* NewEnginePath() {
  ++gLivePaths;
  return new EnginePath();
}

EnginePath* CopyEnginePath(const EnginePath& from) {
  // The enumeration state is not copied, because the source's pieces point into the source's
  // points.
  EnginePath* copy = NewEnginePath();
  copy->fl = from.fl;
  copy->cCurves = from.cCurves;
  copy->records = from.records;
  copy->closed = from.closed;
  copy->maxPoints = from.maxPoints;
  return copy;
}

void SetPathRecordSize(PATHOBJ* path, ULONG maxPoints) {
  // Takes effect at the next PATHOBJ_vEnumStart; 0 means no limit.
  if (path != nullptr) Of(path)->maxPoints = maxPoints;
}

void MarkPathEllipse(PATHOBJ* path) {
  if (path != nullptr) path->fl |= PO_ELLIPSE;
}

size_t LivePaths() { return gLivePaths; }

}  // namespace kvt::engine

using kvt::engine::EnginePath;
using kvt::engine::PathRecord;

PATHOBJ* EngCreatePath() { return kvt::engine::NewEnginePath(); }

VOID EngDeletePath(PATHOBJ* path) {
  if (path == nullptr) return;
  --kvt::engine::gLivePaths;
  delete static_cast<EnginePath*>(path);
}

BOOL PATHOBJ_bMoveTo(PATHOBJ* path, POINTFIX point) {
  if (path == nullptr) return FALSE;
  auto* p = static_cast<EnginePath*>(path);
  // A move while a subpath is open ends that subpath without closing its figure.
  if (!p->records.empty() && !p->closed) p->records.back().flags |= PD_ENDSUBPATH;
  p->records.push_back({PD_BEGINSUBPATH, {point}});
  p->closed = false;
  return TRUE;
}

BOOL PATHOBJ_bPolyLineTo(PATHOBJ* path, const POINTFIX* points, ULONG count) {
  return kvt::engine::AppendSegments(path, points, count, false) ? TRUE : FALSE;
}

BOOL PATHOBJ_bPolyBezierTo(PATHOBJ* path, const POINTFIX* points, ULONG count) {
  if (count % 3 != 0) return FALSE;
  return kvt::engine::AppendSegments(path, points, count, true) ? TRUE : FALSE;
}

BOOL PATHOBJ_bCloseFigure(PATHOBJ* path) {
  if (path == nullptr) return FALSE;
  auto* p = static_cast<EnginePath*>(path);
  if (p->records.empty() || p->closed) return FALSE;
  p->records.back().flags |= PD_ENDSUBPATH | PD_CLOSEFIGURE;
  // Further segments are refused until the next PATHOBJ_bMoveTo.
  p->closed = true;
  return TRUE;
}

VOID PATHOBJ_vEnumStart(PATHOBJ* path) {
  if (path == nullptr) return;
  auto* p = static_cast<EnginePath*>(path);
  p->pieces.clear();
  p->cursor = 0;
  for (size_t i = 0; i < p->records.size(); ++i) {
    kvt::engine::SplitRecord(p->records[i], p->maxPoints, &p->pieces);
    // The last record ends the last subpath, closed or not.
    if (i + 1 == p->records.size() && !p->pieces.empty()) p->pieces.back().flags |= PD_ENDSUBPATH;
  }
  p->started = true;
}

BOOL PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* record) {
  if (path == nullptr || record == nullptr) return FALSE;
  auto* p = static_cast<EnginePath*>(path);
  if (!p->started) PATHOBJ_vEnumStart(path);
  if (p->cursor >= p->pieces.size()) {
    *record = {0, 0, nullptr};
    return FALSE;
  }
  *record = p->pieces[p->cursor++];
  // The last piece comes with FALSE, so callers must use the record before testing the result:
  // three pieces answer TRUE, TRUE, FALSE.
  return p->cursor < p->pieces.size() ? TRUE : FALSE;
}

VOID PATHOBJ_vGetBounds(PATHOBJ* path, RECTFX* bounds) {
  if (path == nullptr || bounds == nullptr) return;
  auto* p = static_cast<EnginePath*>(path);
  bool any = false;
  RECTFX b{0, 0, 0, 0};
  for (const PathRecord& r : p->records) {
    for (const POINTFIX& pt : r.points) {
      // The first point seeds the box, otherwise 0,0 would be counted in. Bezier control points
      // are included, so the box can be larger than the curve; an empty path gives all zeros.
      if (!any) {
        b = {pt.x, pt.y, pt.x, pt.y};
        any = true;
      }
      b.xLeft = std::min(b.xLeft, pt.x);
      b.yTop = std::min(b.yTop, pt.y);
      b.xRight = std::max(b.xRight, pt.x);
      b.yBottom = std::max(b.yBottom, pt.y);
    }
  }
  *bounds = b;
}
