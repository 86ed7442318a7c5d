// The device's clip as the graphics state records it: its kind, the rectangle of a rectangle clip
// and the cache of the last clip path. init_cgs sets the kind to undetermined and frees the cache.
#pragma once

#include <cstring>

#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::render {

enum ClipKind : DWORD { kClipNone = 0, kClipRect = 1, kClipPath = 2, kClipUndetermined = 3 };

inline DWORD& ClipKindOf(stream::KvtStream* s) { return s->gs.value3; }

inline RECTL ClipRectOf(const stream::KvtStream* s) {
  RECTL r;
  std::memcpy(&r, s->gs.area, sizeof(r));
  return r;
}
inline void SetClipRect(stream::KvtStream* s, const RECTL& r) { std::memcpy(s->gs.area, &r, sizeof(r)); }
static_assert(sizeof(RECTL) == sizeof(stream::KvtGraphicsState::area));

// The cached clip path: an engine block, its size in bytes and its record count.
inline PVOID& ClipCacheBlock(stream::KvtStream* s) { return s->gs.clipPath; }
inline DWORD& ClipCacheSize(stream::KvtStream* s) { return s->gs.clipWords[0]; }
inline DWORD& ClipCacheCount(stream::KvtStream* s) { return s->gs.clipWords[1]; }

}  // namespace kvt::render
