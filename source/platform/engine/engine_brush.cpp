// Brushes of the engine stand-in: solid colours, and hatches and patterns that the driver realizes on
// first request through its DrvRealizeBrush, as the engine does.
#include <cstring>
#include <memory>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/ddi_types.h"

namespace kvt::engine {
namespace {

constexpr ULONG kHatchSide = 8;

struct EngineBrush : BRUSHOBJ {
  SURFOBJ* target = nullptr;
  SURFOBJ* pattern = nullptr;
  Owned<SURFOBJ> hatchBits;  // the engine's own pattern of a hatch brush
  XLATEOBJ* xlate = nullptr;
  ULONG hatch = 0;
  RealizeBrushFn realize = nullptr;
  std::unique_ptr<unsigned long long[]> realized;  // 8-byte aligned, as pool blocks are
  std::unique_ptr<unsigned long long[]> pending;   // allocated during the driver's realization
  unsigned calls = 0;
};

EngineBrush* NewBrush(ULONG color) {
  auto* b = new EngineBrush();
  b->iSolidColor = color;
  b->pvRbrush = nullptr;
  b->flColorType = 0;
  return b;
}

}  // namespace

BRUSHOBJ* CreateSolidBrush(ULONG color) { return NewBrush(color); }

BRUSHOBJ* CreateHatchBrush(ULONG hatch, XLATEOBJ* xlate, SURFOBJ* target, RealizeBrushFn realize) {
  EngineBrush* b = NewBrush(BRUSH_NOT_SOLID);
  b->hatchBits.reset(CreateBitmap(BMF_1BPP, kHatchSide, kHatchSide, true));
  b->pattern = b->hatchBits.get();
  b->xlate = xlate;
  b->hatch = hatch;
  b->target = target;
  b->realize = realize;
  return b;
}

BRUSHOBJ* CreatePatternBrush(SURFOBJ* pattern, XLATEOBJ* xlate, SURFOBJ* target, RealizeBrushFn realize) {
  EngineBrush* b = NewBrush(BRUSH_NOT_SOLID);
  b->pattern = pattern;
  b->xlate = xlate;
  b->hatch = 6;  // HS_DDI_MAX: a pattern, not a hatch
  b->target = target;
  b->realize = realize;
  return b;
}

void DeleteBrush(BRUSHOBJ* brush) { delete static_cast<EngineBrush*>(brush); }

unsigned RealizeCalls(const BRUSHOBJ* brush) {
  return brush != nullptr ? static_cast<const EngineBrush*>(brush)->calls : 0;
}

}  // namespace kvt::engine

PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG size) {
  if (brush == nullptr || size == 0) return nullptr;
  auto* b = static_cast<kvt::engine::EngineBrush*>(brush);
  b->pending.reset(new (std::nothrow) unsigned long long[(static_cast<size_t>(size) + 7) / 8]());
  return b->pending.get();
}

PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush) {
  if (brush == nullptr) return nullptr;
  auto* b = static_cast<kvt::engine::EngineBrush*>(brush);
  if (b->pvRbrush != nullptr || b->realize == nullptr || b->iSolidColor != BRUSH_NOT_SOLID) return b->pvRbrush;
  ++b->calls;
  const BOOL ok = b->realize(brush, b->target, b->pattern, nullptr, b->xlate, b->hatch);
  if (ok && b->pending) {
    b->realized = std::move(b->pending);
    b->pvRbrush = b->realized.get();
  }
  b->pending.reset();
  return b->pvRbrush;
}
