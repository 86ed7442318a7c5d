// Clips of the engine stand-in: trivial, one rectangle, or a complex region given as a path.
#include <atomic>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/engine_path_internal.h"

namespace kvt::engine {
namespace {

std::atomic<ULONG> gClipUniq{1};

struct EngineClip : CLIPOBJ {
  EnginePath* path = nullptr;  // owned; complex clips only
};

EngineClip* NewClip(BYTE complexity, const RECTL& bounds) {
  auto* c = new EngineClip();
  c->iUniq = gClipUniq++;
  c->rclBounds = bounds;
  c->iDComplexity = complexity;
  c->iFComplexity = complexity;
  return c;
}

}  // namespace

CLIPOBJ* CreateTrivialClip() { return NewClip(DC_TRIVIAL, RECTL{0, 0, 0x7FFFFFFF, 0x7FFFFFFF}); }

CLIPOBJ* CreateRectClip(const RECTL& rect) { return NewClip(DC_RECT, rect); }

CLIPOBJ* CreatePathClip(PATHOBJ* path) {
  if (path == nullptr) return nullptr;
  RECTFX b{};
  PATHOBJ_vGetBounds(path, &b);
  // The region covers every pixel the path's bounds touch.
  EngineClip* c = NewClip(DC_COMPLEX, RECTL{b.xLeft >> 4, b.yTop >> 4, (b.xRight + 15) >> 4, (b.yBottom + 15) >> 4});
  c->path = CopyEnginePath(*static_cast<EnginePath*>(path));
  return c;
}

void DeleteClip(CLIPOBJ* clip) {
  if (clip == nullptr) return;
  auto* c = static_cast<EngineClip*>(clip);
  EngDeletePath(c->path);
  delete c;
}

}  // namespace kvt::engine

PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* clip) {
  if (clip == nullptr || clip->iDComplexity != DC_COMPLEX) return nullptr;
  auto* c = static_cast<kvt::engine::EngineClip*>(clip);
  return c->path != nullptr ? kvt::engine::CopyEnginePath(*c->path) : nullptr;
}
