// The driver's realization of a hatch or pattern brush, kept by the engine in the brush object:
// a fixed header, the pattern rows (patterns only, top row first, rows padded to 32 bits) and the
// palette of the colour translation. Entries 0 and 1 are the two colours of hatches and 1-bit patterns.
#pragma once

#include <cstddef>

#include "platform/engine/engine_draw.h"
#include "platform/engine/ddi_types.h"

namespace kvt::render {

constexpr ULONG kHatchCount = 6;  // engine hatch indexes 0-5; 6 and above are patterns
constexpr ULONG kBrushTopDown = 0x1;

struct RealizedBrush {
  ULONG width;
  ULONG height;
  ULONG format;  // BMF_1BPP, BMF_4BPP, BMF_8BPP, or BMF_24BPP for 16-, 24- and 32-bit patterns
  ULONG flags;
  ULONG paletteEntries;
  ULONG paletteOffset;  // from the start of the brush
  ULONG hatch;
  ULONG reserved[2];
};
constexpr ULONG kRealizedBrushHeader = 36;
static_assert(sizeof(RealizedBrush) == kRealizedBrushHeader);
static_assert(offsetof(RealizedBrush, hatch) == 24);

inline const BYTE* BrushBits(const RealizedBrush* b) { return reinterpret_cast<const BYTE*>(b) + kRealizedBrushHeader; }
inline const ULONG* BrushPalette(const RealizedBrush* b) {
  return reinterpret_cast<const ULONG*>(reinterpret_cast<const BYTE*>(b) + b->paletteOffset);
}
inline ULONG BrushColor(const RealizedBrush* b, ULONG entry) {
  return entry < b->paletteEntries ? BrushPalette(b)[entry] : 0;
}

// Builds the realization into memory the engine allocates for the brush. FALSE for a pattern format
// that is not 1-6, a pattern too large to realize, or a failed allocation.
BOOL RealizeBrush(BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch);

}  // namespace kvt::render
