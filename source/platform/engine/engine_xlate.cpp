// Colour translations and transforms of the engine stand-in.
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/engine/engine_draw_hooks.h"

namespace kvt::engine {
namespace {

enum class XlateKind { Identity, Table, SwapRedBlue, Rgb565 };

// Gives each translation its own iUniq, so that two of them can be told apart even if one is
// allocated at the other's old address.
std::atomic<ULONG> gXlateUniq{1};

struct EngineXlate : XLATEOBJ {
  XlateKind kind = XlateKind::Identity;
  std::vector<ULONG> table;
};

EngineXlate* NewXlate(XlateKind kind, FLONG flags) {
  auto* x = new EngineXlate();
  x->iUniq = gXlateUniq++;
  x->flXlate = flags;
  x->kind = kind;
  return x;
}

struct EngineXform : XFORMOBJ {
  XFORML m{};
};

// Expands a 5- or 6-bit channel to 8 bits.
ULONG Expand(ULONG v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); }

}  // namespace

XLATEOBJ* CreateIdentityXlate() { return NewXlate(XlateKind::Identity, XO_TRIVIAL); }

XLATEOBJ* CreateTableXlate(const std::vector<ULONG>& table) {
  EngineXlate* x = NewXlate(XlateKind::Table, XO_TABLE);
  // The table is copied before its size and address are taken: pulXlate must point into the
  // object's own copy, which lives until DeleteXlate, and not into the caller's vector.
  x->table = table;
  x->cEntries = static_cast<ULONG>(x->table.size());
  x->pulXlate = x->table.data();
  return x;
}

XLATEOBJ* CreateSwapRedBlueXlate() { return NewXlate(XlateKind::SwapRedBlue, 0); }

XLATEOBJ* CreateRgb565Xlate() { return NewXlate(XlateKind::Rgb565, 0); }

// The cast back to the full type lets the delete run the table's destructor, so only pointers from
// the Create functions above may be passed.
void DeleteXlate(XLATEOBJ* xlate) { delete static_cast<EngineXlate*>(xlate); }

XFORMOBJ* CreateXform(const XFORML& matrix) {
  auto* x = new EngineXform();
  x->m = matrix;
  return x;
}

void DeleteXform(XFORMOBJ* xform) { delete static_cast<EngineXform*>(xform); }

}  // namespace kvt::engine

ULONG XLATEOBJ_iXlate(XLATEOBJ* xlate, ULONG color) {
  using kvt::engine::XlateKind;
  // Without a translation the colour passes through whole, whereas the identity kind below clears
  // its top byte.
  if (xlate == nullptr) return color;
  auto* x = static_cast<kvt::engine::EngineXlate*>(xlate);
  switch (x->kind) {
    case XlateKind::Identity:
      return color & 0x00FFFFFF;
    case XlateKind::Table:
      // An index past the end of the table gives 0 instead of reading beyond it.
      return color < x->table.size() ? x->table[color] : 0;
    case XlateKind::SwapRedBlue:
      // Exchanges the low and third bytes and drops the top one: 0x112233 becomes 0x332211.
      return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    case XlateKind::Rgb565: {
      // Expand repeats the high bits in the low ones so that full scale stays full: 31 becomes 248
      // | 7 = 255, and 16 becomes 128 | 4 = 132. Red ends up in the low byte, so 0xF800 gives
      // 0x0000FF.
      const ULONG r = kvt::engine::Expand((color >> 11) & 0x1F, 5);
      const ULONG g = kvt::engine::Expand((color >> 5) & 0x3F, 6);
      const ULONG b = kvt::engine::Expand(color & 0x1F, 5);
      return r | (g << 8) | (b << 16);
    }
  }
  return 0;
}

ULONG XFORMOBJ_iGetXform(XFORMOBJ* xform, XFORML* out) {
  if (xform == nullptr) return 0xFFFFFFFFu;  // the engine's DDI_ERROR
  const XFORML& m = static_cast<kvt::engine::EngineXform*>(xform)->m;
  if (out != nullptr) *out = m;
  // The comparisons are exact. An offset counts only when the linear part is the identity: a scale
  // by 2 with an offset is still GX_SCALE.
  const bool linearIdentity = m.eM11 == 1.0f && m.eM12 == 0.0f && m.eM21 == 0.0f && m.eM22 == 1.0f;
  if (linearIdentity) return m.eDx == 0.0f && m.eDy == 0.0f ? GX_IDENTITY : GX_OFFSET;
  return m.eM12 == 0.0f && m.eM21 == 0.0f ? GX_SCALE : GX_GENERAL;
}
