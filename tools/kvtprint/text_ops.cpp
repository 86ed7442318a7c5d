#include "text_ops.h"

#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_font.h"
#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::print {
namespace {

constexpr LONG kResolution = 600;
constexpr MIX kMixCopyPen = 0x0D0D;

// The script places text by the top of its cell, as an application's TextOut does; the engine hands the
// driver baseline points.
LONG BaselineOf(FONTOBJ* font, LONG top) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || ifi->fwdUnitsPerEm <= 0) return top;
  return top + static_cast<LONG>(static_cast<LONGLONG>(ifi->fwdWinAscender) * static_cast<LONG>(font->ulStyleSize) /
                                 ifi->fwdUnitsPerEm);
}

}  // namespace

bool PlayTextOp(SURFOBJ* surface, const DrawOp& op) {
  if (op.kind != DrawKind::Text || op.text.empty()) return op.kind == DrawKind::Text;
  engine::FontRequest request;
  request.face = op.font.face;
  request.emHeight = op.font.height;
  request.bold = op.font.bold;
  request.italic = op.font.italic;
  request.resolution = kResolution;
  FONTOBJ* font = engine::CreateTrueTypeFont(request);
  if (font == nullptr) return false;
  STROBJ* text = engine::CreateString(font, op.text, {op.v[0], BaselineOf(font, op.v[1])}, {});
  BRUSHOBJ foreground{};  // black
  const bool ok = text != nullptr && DrvTextOut(surface, text, font, nullptr, nullptr, nullptr, &foreground, nullptr,
                                                nullptr, kMixCopyPen) == TRUE;
  engine::DeleteString(text);
  engine::DeleteFont(font);
  return ok;
}

}  // namespace kvt::print
