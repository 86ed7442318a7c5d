#include "text_ops.h"

#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::print {

bool PlayTextOp(SURFOBJ* surface, const DrawOp& op) {
  if (op.kind != DrawKind::Text) return false;
  // Stand-ins for the engine's string and font objects; the text worker built so far only passes them on.
  BYTE object[64] = {};
  auto* brush = reinterpret_cast<BRUSHOBJ*>(object);
  return DrvTextOut(surface, reinterpret_cast<STROBJ*>(object), reinterpret_cast<FONTOBJ*>(object), nullptr, nullptr,
                    nullptr, brush, nullptr, nullptr, 0x0D0D) == TRUE;
}

}  // namespace kvt::print
