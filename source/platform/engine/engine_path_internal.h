// The engine stand-in's path behind PATHOBJ, shared by the path and clip files.
#pragma once

#include <vector>

#include "platform/engine/engine_draw.h"

namespace kvt::engine {

struct PathRecord {
  FLONG flags;
  std::vector<POINTFIX> points;
};

struct EnginePath : PATHOBJ {
  EnginePath() : PATHOBJ{0, 0} {}
  std::vector<PathRecord> records;
  bool closed = false;  // the last subpath was closed; a segment needs a move-to first
  ULONG maxPoints = 0;
  std::vector<PATHDATA> pieces;  // the enumeration in progress
  size_t cursor = 0;
  bool started = false;
};

// A new path, counted among the live ones.
EnginePath* NewEnginePath();
EnginePath* CopyEnginePath(const EnginePath& from);

}  // namespace kvt::engine
