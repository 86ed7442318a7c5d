#include "text_ops.h"

#include <vector>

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

// The engine realizes a font once and hands the same font object to every call that uses it.
FONTOBJ* RealizedFont(const FontChoice& choice) {
  struct Realized {
    FontChoice choice;
    FONTOBJ* font;
  };
  struct Realizations {
    std::vector<Realized> list;
    ~Realizations() {
      for (const Realized& r : list) engine::DeleteFont(r.font);
    }
  };
  static Realizations realized;
  std::vector<Realized>& fonts = realized.list;
  for (const Realized& r : fonts) {
    if (r.choice.face == choice.face && r.choice.height == choice.height && r.choice.bold == choice.bold &&
        r.choice.italic == choice.italic)
      return r.font;
  }
  engine::FontRequest request;
  request.face = choice.face;
  request.emHeight = choice.height;
  request.bold = choice.bold;
  request.italic = choice.italic;
  request.resolution = kResolution;
  FONTOBJ* font = engine::CreateTrueTypeFont(request);
  if (font != nullptr) fonts.push_back({choice, font});
  return font;
}

}  // namespace

bool PlayTextOp(SURFOBJ* surface, const DrawOp& op) {
  if (op.kind != DrawKind::Text || op.text.empty()) return op.kind == DrawKind::Text;
  FONTOBJ* font = RealizedFont(op.font);
  if (font == nullptr) return false;
  STROBJ* text = engine::CreateString(font, op.text, {op.v[0], BaselineOf(font, op.v[1])}, {});
  BRUSHOBJ foreground{};  // black
  const bool ok = text != nullptr && DrvTextOut(surface, text, font, nullptr, nullptr, nullptr, &foreground, nullptr,
                                                nullptr, kMixCopyPen) == TRUE;
  engine::DeleteString(text);
  return ok;
}

}  // namespace kvt::print
