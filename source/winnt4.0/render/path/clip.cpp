/*
 * Turns engine clip objects into clip commands and records in the graphics state which clip the
 * device holds, so that an unchanged clip costs no commands. bDoClipObj chooses between no clip, a
 * rectangle and a path by the object's complexity. For a path, DoCacheClipPath compares a flat
 * copy with the one kept from before, and its result tells PathClip whether to write anything. The
 * recorded kind, rectangle and cache have to follow the device's clip, because later calls decide
 * from them alone what to skip.
 */
#include "winnt4.0/render/path/clip.h"

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/path/clip_state.h"
#include "winnt4.0/render/path/path_enum.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

constexpr ULONG kCacheTag = 'D' | ('p' << 8) | ('s' << 16) | ('m' << 24);

bool ClipInside(const RECTL& inner, const RECTL& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool SameRect(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL ResetClip(KvtStream* s) {
  ClipKindOf(s) = kClipNone;
  return pdl_initclip(s);
}

BOOL NoClip(KvtStream* s) { return ClipKindOf(s) == kClipNone ? TRUE : ResetClip(s); }

BOOL RectClip(KvtStream* s, const RECTL& rect) {
  const DWORD kind = ClipKindOf(s);
  if (kind == kClipRect && SameRect(ClipRectOf(s), rect)) return TRUE;
  // A rectangle inside the current one narrows the device's clip; anything else starts afresh.
  if ((kind == kClipRect && !ClipInside(rect, ClipRectOf(s))) || kind == kClipPath) {
    if (!ResetClip(s)) return FALSE;
  }
  BOOL ok;
  // Coordinates that the integer command cannot take go out in the floating-point form instead.
  if (CheckRectlParam(&rect, 1)) {
    ok = kvt_clipbox(s, &rect);
  } else {
    RECTFL f;
    ConvertRectlParam(&f, &rect, 1);
    ok = kvt_clipboxF(s, &f);
  }
  if (!ok) return FALSE;
  // Recorded only after the command succeeded, so a failed rectangle is not mistaken for the
  // current clip on the next call.
  ClipKindOf(s) = kClipRect;
  SetClipRect(s, rect);
  return TRUE;
}

BOOL PathClip(Pdev* pdev, CLIPOBJ* clip) {
  KvtStream* s = &pdev->stream;
  PATHOBJ* path = CLIPOBJ_ppoGetPath(clip);
  if (path == nullptr) return FALSE;
  const int cached = DoCacheClipPath(pdev, path);
  // kClipCacheSame passes straight through with ok set: the device already holds this path and
  // nothing is written.
  BOOL ok = cached != kClipCacheFailed;
  if (cached == kClipCacheNew || cached == kClipCacheUncached) {
    // Any clip still in force has to go first, or the new path would only narrow it.
    if (ClipKindOf(s) != kClipNone) ok = ResetClip(s);
    BOOL drawn = FALSE;
    if (ok) {
      // A new path is replayed from the cached copy; an uncached one has no usable copy and is
      // enumerated from the engine's path again.
      ok = cached == kClipCacheNew
               ? DrvCommonPath(s, nullptr, static_cast<const PathBlockRecord*>(ClipCacheBlock(s)), ClipCacheCount(s),
                               &drawn)
               : DrvCommonPath(s, path, nullptr, 0, &drawn);
    }
    ok = ok && kvt_setdrawmode(s, 2) && kvt_clip(s);
    if (ok) ClipKindOf(s) = kClipPath;
  }
  // The path from CLIPOBJ_ppoGetPath belongs to the caller, so it is deleted here whether or not
  // the commands succeeded, and only after the last read of it.
  EngDeletePath(path);
  return ok;
}

void DropCache(KvtStream* s) {
  if (ClipCacheBlock(s) != nullptr) EngFreeMem(ClipCacheBlock(s));
  ClipCacheBlock(s) = nullptr;
  ClipCacheSize(s) = 0;
  ClipCacheCount(s) = 0;
}

}  // namespace

BOOL bDoClipObj(Pdev* pdev, CLIPOBJ* clip, const RECTL* bounds) {
  KvtStream* s = &pdev->stream;
  if (ClipKindOf(s) == kClipUndetermined && !ResetClip(s)) return FALSE;
  if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) return NoClip(s);
  if (clip->iDComplexity == DC_RECT) {
    // A drawing that stays inside the rectangle needs no clip: bounds of 10 to 20 in a clip of 0
    // to 100 are drawn unclipped. The bounds must therefore cover everything the drawing touches.
    if (bounds != nullptr && ClipInside(*bounds, clip->rclBounds)) return NoClip(s);
    return RectClip(s, clip->rclBounds);
  }
  if (clip->iDComplexity == DC_COMPLEX) return PathClip(pdev, clip);
  return FALSE;
}

int DoCacheClipPath(Pdev* pdev, PATHOBJ* clipPath) {
  KvtStream* s = &pdev->stream;
  DWORD count = 0;
  const DWORD size = GetPathDataSize(clipPath, &count);
  if (size == 0) return kClipCacheFailed;
  // With another kind in force the device no longer holds the cached path, so it has to be written
  // as new. Equal size and count let the old block be overwritten in place.
  if (ClipKindOf(s) == kClipPath && size == ClipCacheSize(s) && count == ClipCacheCount(s) &&
      ClipCacheBlock(s) != nullptr) {
    auto* scratch = static_cast<BYTE*>(EngAllocMem(FL_ZERO_MEMORY, size, kCacheTag));
    if (scratch == nullptr) {
      // Without scratch memory the path is written uncompared, and the old copy would then no
      // longer describe the device's clip.
      DropCache(s);
      return kClipCacheUncached;
    }
    int result = kClipCacheUncached;
    if (EnumPathData(scratch, clipPath, size, count)) {
      result = kClipCacheSame;
      if (PathDataCmp(static_cast<BYTE*>(ClipCacheBlock(s)), scratch, count, size) != 0) {
        // The scratch block is freed below, so the copy must end up with records that point into
        // the cache block itself.
        PathDataCpy(static_cast<BYTE*>(ClipCacheBlock(s)), scratch, count, size);
        result = kClipCacheNew;
      }
    }
    EngFreeMem(scratch);
    return result;
  }
  // Dropped before the new block is allocated, so a failure from here on leaves no stale copy
  // behind.
  DropCache(s);
  auto* block = static_cast<BYTE*>(EngAllocMem(FL_ZERO_MEMORY, size, kCacheTag));
  if (block == nullptr) return kClipCacheUncached;
  if (!EnumPathData(block, clipPath, size, count)) {
    EngFreeMem(block);
    return kClipCacheUncached;
  }
  ClipCacheBlock(s) = block;
  ClipCacheSize(s) = size;
  ClipCacheCount(s) = count;
  return kClipCacheNew;
}

}  // namespace kvt::render
