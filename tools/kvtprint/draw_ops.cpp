#include "draw_ops.h"

#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::print {

bool PlayDrawOp(SURFOBJ* surface, const DrawOp& op) {
  // Stand-ins for the engine objects; the workers built so far only pass them on.
  BYTE object[64] = {};
  auto* path = reinterpret_cast<PATHOBJ*>(object);
  auto* brush = reinterpret_cast<BRUSHOBJ*>(object);
  switch (op.kind) {
    case DrawKind::Line:
      return DrvStrokePath(surface, path, nullptr, nullptr, brush, nullptr, nullptr, 0x0D0D) == TRUE;
    case DrawKind::Rect:
    case DrawKind::Ellipse:
      return DrvFillPath(surface, path, nullptr, brush, nullptr, 0x0D0D, 0) == TRUE;
    case DrawKind::Image: {
      RECTL box{op.v[0], op.v[1], op.v[0] + op.v[2], op.v[1] + op.v[3]};
      return DrvBitBlt(surface, nullptr, nullptr, nullptr, nullptr, &box, nullptr, nullptr, nullptr, nullptr,
                       0xCCCC) == TRUE;
    }
    case DrawKind::Text:
      break;
  }
  return false;
}

}  // namespace kvt::print
