// Path construction commands from the engine's path records, and the flat copy of a path that the
// clip-path cache keeps.
#pragma once

#include "platform/engine/engine_draw.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::render {

// One record of a flat path copy; its points follow the records in the same block.
struct PathBlockRecord {
  FLONG flags;
  ULONG count;
  POINTFIX* points;
};

// Writes 'B','A' and the subpaths of `path`, or of `count` records when no path is given.
// *drawn tells whether a line or curve was written. 1 written, 0 failed (error 87 for a Bezier
// record whose points are not whole segments).
BOOL DrvCommonPath(stream::KvtStream* s, PATHOBJ* path, const PathBlockRecord* records, ULONG count, BOOL* drawn);

// Bytes of the flat copy of a path and its record count; 0 when it does not fit 32 bits.
DWORD GetPathDataSize(PATHOBJ* path, DWORD* count);
// Fills a block of `size` bytes and `count` records; 0 for a size or count of 0 or a path that
// does not match them.
BOOL EnumPathData(BYTE* block, PATHOBJ* path, DWORD size, DWORD count);
// 0 when the two copies hold the same records and points.
int PathDataCmp(const BYTE* cached, const BYTE* other, DWORD count, DWORD size);
// Copies a block and points its records at its own points.
void PathDataCpy(BYTE* cache, const BYTE* block, DWORD count, DWORD size);

}  // namespace kvt::render
