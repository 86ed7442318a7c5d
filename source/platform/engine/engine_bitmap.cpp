// Engine bitmaps of the stand-in (patterns, image sources) and the surface erase service.
#include <cstring>
#include <vector>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/ddi_types.h"

namespace kvt::engine {
namespace {

// The limit also keeps every size within what the 32-bit cjBits and lDelta can hold.
constexpr uint64_t kMaxBitmapBytes = 1ull << 30;
constexpr ULONG kBitsPerPixel[] = {0, 1, 4, 8, 16, 24, 32};

struct EngineBitmap : SURFOBJ {
  std::vector<BYTE> bytes;
};

std::vector<EraseCall> gEraseLog;

}  // namespace

SURFOBJ* CreateBitmap(ULONG format, LONG width, LONG height, bool topDown) {
  if (format < BMF_1BPP || format > BMF_32BPP || width <= 0 || height <= 0) return nullptr;
  // Rows round up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
  // words, 32 bytes. The 64-bit arithmetic keeps even the largest LONG sides from wrapping before
  // the limit is tested.
  const uint64_t stride = (static_cast<uint64_t>(width) * kBitsPerPixel[format] + 31) / 32 * 4;
  const uint64_t size = stride * static_cast<uint64_t>(height);
  if (size > kMaxBitmapBytes) return nullptr;
  auto* b = new EngineBitmap();
  b->bytes.assign(size, 0);
  b->sizlBitmap = SIZEL{width, height};
  b->cjBits = static_cast<ULONG>(size);
  b->pvBits = b->bytes.data();
  b->lDelta = topDown ? static_cast<LONG>(stride) : -static_cast<LONG>(stride);
  // A bottom-up bitmap stores its top row last, so scan 0 starts one stride before the end and the
  // negative lDelta walks back.
  b->pvScan0 = topDown ? b->bytes.data() : b->bytes.data() + size - stride;
  b->iBitmapFormat = format;
  b->iType = STYPE_BITMAP;
  b->fjBitmap = topDown ? BMF_TOPDOWN : 0;
  return b;
}

// SURFOBJ has no virtual destructor, so the cast is what frees the pixel vector too.
void DeleteBitmap(SURFOBJ* bitmap) { delete static_cast<EngineBitmap*>(bitmap); }

BYTE* BitmapRow(SURFOBJ* bitmap, LONG y) {
  return static_cast<BYTE*>(bitmap->pvScan0) + static_cast<ptrdiff_t>(y) * bitmap->lDelta;
}

const std::vector<EraseCall>& EraseLog() { return gEraseLog; }
void ResetEraseLog() { gEraseLog.clear(); }

}  // namespace kvt::engine

BOOL EngEraseSurface(SURFOBJ* surface, RECTL* rect, ULONG color) {
  if (surface == nullptr || rect == nullptr) return FALSE;
  // Only the call is recorded; no pixel of the surface changes.
  kvt::engine::gEraseLog.push_back({*rect, color});
  return TRUE;
}
