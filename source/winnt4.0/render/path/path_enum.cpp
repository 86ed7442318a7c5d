/*
 * Writes paths to the stream as move, line, curve and close commands, and makes flat copies of
 * paths that can be compared and replayed. RecordSource lets DrvCommonPath read an engine path or
 * a flat copy through the same loop. A flat copy is one block with the record array first and the
 * points behind it in record order. GetPathDataSize has to run first, since EnumPathData relies on
 * its size and count; the block stores neither, so callers keep them beside it.
 */
#include "winnt4.0/render/path/path_enum.h"

#include <cstring>
#include <vector>

#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

// Walks the records of a path object or of a record array alike.
class RecordSource {
 public:
  RecordSource(PATHOBJ* path, const PathBlockRecord* records, ULONG count)
      : path_(path), records_(records), count_(count) {
    if (path_ != nullptr) PATHOBJ_vEnumStart(path_);
  }
  // The next record; false when there is none left.
  bool Next(PATHDATA* record) {
    if (done_) return false;
    if (path_ != nullptr) {
      // PATHOBJ_bEnum returns FALSE together with the last record, so that record is still handed
      // out and only the next call ends the walk.
      done_ = !PATHOBJ_bEnum(path_, record);
      return true;
    }
    if (index_ >= count_) return false;
    const PathBlockRecord& r = records_[index_++];
    *record = PATHDATA{r.flags, r.count, r.points};
    done_ = index_ >= count_;
    return true;
  }

 private:
  PATHOBJ* path_;
  const PathBlockRecord* records_;
  ULONG count_;
  ULONG index_ = 0;
  bool done_ = false;
};

BOOL LinePoints(KvtStream* s, const POINTFIX* points, DWORD n, std::vector<POINTL>& scratch) {
  // The whole run is checked at once and written in one form: as 28.4 values if the check fails,
  // otherwise converted to pixels in the scratch vector, which is reused between records.
  if (!CheckPointfixParam(points, n)) return kvt_linetoF(s, points, n);
  scratch.resize(n);
  ConvertPointfixParam(scratch.data(), points, n);
  if (s->path.currentIntegral && CheckLinetoVParam(s, scratch.data(), n)) return kvt_linetoV(s, scratch.data(), n);
  return kvt_lineto(s, scratch.data(), n);
}

BOOL CurvePoints(KvtStream* s, const POINTFIX* points, DWORD n, std::vector<POINTL>& scratch) {
  if (!CheckPointfixParam(points, n)) return kvt_curvetoF(s, points, n);
  scratch.resize(n);
  ConvertPointfixParam(scratch.data(), points, n);
  return kvt_curveto(s, scratch.data(), n);
}

}  // namespace

BOOL DrvCommonPath(KvtStream* s, PATHOBJ* path, const PathBlockRecord* records, ULONG count, BOOL* drawn) {
  *drawn = FALSE;
  if (!kvt_newpath(s)) return FALSE;
  RecordSource source(path, records, count);
  std::vector<POINTL> scratch;
  PATHDATA record{};
  while (source.Next(&record)) {
    const POINTFIX* points = record.pptfx;
    DWORD n = record.count;
    if (n != 0 && points == nullptr) return FALSE;
    // The first point of a new subpath is its start and is used up by the move. A record without
    // the flag continues from the current point. The shift by 4 turns 28.4 into pixels, 48 into 3.
    if ((record.flags & PD_BEGINSUBPATH) != 0 && n > 0) {
      const BOOL moved = CheckPointfixParam(points, 1) ? kvt_moveto(s, points->x >> 4, points->y >> 4)
                                                       : kvt_movetoF(s, points->x, points->y);
      if (!moved) return FALSE;
      ++points;
      --n;
    }
    const bool beziers = (record.flags & PD_BEZIERS) != 0;
    // Each curve takes three points, counted after the start is removed: a first record of 7
    // points leaves 6, which is two curves.
    if (beziers && n % 3 != 0) {
      EngSetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (n > 0) {
      if (!(beziers ? CurvePoints(s, points, n, scratch) : LinePoints(s, points, n, scratch))) return FALSE;
      *drawn = TRUE;
    }
    // Both bits are required, so a figure spread over several records is closed once, after its
    // last one.
    const FLONG closes = PD_ENDSUBPATH | PD_CLOSEFIGURE;
    if ((record.flags & closes) == closes && !kvt_closepath(s)) return FALSE;
  }
  return TRUE;
}

DWORD GetPathDataSize(PATHOBJ* path, DWORD* count) {
  // Summed in 64 bits so that a huge path cannot wrap round to a small size and lead to a block
  // that is too short.
  uint64_t size = 0;
  DWORD records = 0;
  PATHOBJ_vEnumStart(path);
  PATHDATA record{};
  bool more = true;
  while (more) {
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    if (record.count == 0 && !more) break;  // no record at all
    ++records;
    size += sizeof(PathBlockRecord) + sizeof(POINTFIX) * static_cast<uint64_t>(record.count);
  }
  *count = records;
  // 0 results from an overflow and from an empty path alike; DoCacheClipPath treats both as a
  // failure.
  return size > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(size);
}

BOOL EnumPathData(BYTE* block, PATHOBJ* path, DWORD size, DWORD count) {
  if (size == 0 || count == 0) return FALSE;
  auto* records = reinterpret_cast<PathBlockRecord*>(block);
  // Offset of the next free point, starting right behind the records. With two records of 4 and 3
  // points, the second record's points begin 4 POINTFIX after the first's.
  uint64_t pointBytes = sizeof(PathBlockRecord) * static_cast<uint64_t>(count);
  PATHOBJ_vEnumStart(path);
  PATHDATA record{};
  bool more = true;
  for (DWORD i = 0; i < count && more; ++i) {
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    const uint64_t bytes = sizeof(POINTFIX) * static_cast<uint64_t>(record.count);
    // Tested before the copy, so a path that yields more points than were measured cannot write
    // past the block.
    if (pointBytes + bytes > size) return FALSE;
    auto* points = reinterpret_cast<POINTFIX*>(block + pointBytes);
    if (bytes != 0) std::memcpy(points, record.pptfx, static_cast<size_t>(bytes));
    records[i] = PathBlockRecord{record.flags, record.count, points};
    pointBytes += bytes;
  }
  // A path that came out shorter than measured fails here.
  return pointBytes == size ? TRUE : FALSE;
}

int PathDataCmp(const BYTE* cached, const BYTE* other, DWORD count, DWORD size) {
  const auto* a = reinterpret_cast<const PathBlockRecord*>(cached);
  const auto* b = reinterpret_cast<const PathBlockRecord*>(other);
  // Records are compared field by field because their point pointers differ between any two
  // blocks. Once the counts agree, the points lie at the same offsets and can be compared as plain
  // bytes.
  for (DWORD i = 0; i < count; ++i) {
    if (a[i].flags != b[i].flags || a[i].count != b[i].count) return 1;
  }
  const size_t head = sizeof(PathBlockRecord) * count;
  return std::memcmp(cached + head, other + head, size - head) != 0 ? 1 : 0;
}

void PathDataCpy(BYTE* cache, const BYTE* block, DWORD count, DWORD size) {
  std::memcpy(cache, block, size);
  auto* records = reinterpret_cast<PathBlockRecord*>(cache);
  size_t at = sizeof(PathBlockRecord) * count;
  for (DWORD i = 0; i < count; ++i) {
    // The copied pointers still lead into the source block, which the caller may free; each is
    // worked out again from the counts of the records before it.
    records[i].points = reinterpret_cast<POINTFIX*>(cache + at);
    at += sizeof(POINTFIX) * records[i].count;
  }
}

}  // namespace kvt::render
