// STROBJ: a left-to-right string laid out with the font's own advances, its positions handed out all
// at once or batch by batch.
#include <algorithm>
#include <vector>

#include "platform/engine/engine_font_internal.h"

namespace kvt::engine {
namespace {

struct StringState : STROBJ {
  std::u16string text;
  std::vector<GLYPHPOS> positions;
  std::vector<GLYPHDEF> defs;
  ULONG batch = 0;
  ULONG next = 0;
};

FIX DeviceAdvance(FontState* s, HGLYPH glyph, const StringLayout& layout) {
  if (layout.deviceAdvance) return layout.deviceAdvance(glyph);
  const IFIMETRICS* ifi = s->driverMetrics;
  return static_cast<FIX>(static_cast<LONGLONG>(ifi->fwdAveCharWidth) * s->emHeight * 16 / ifi->fwdUnitsPerEm);
}

}  // namespace

STROBJ* CreateString(FONTOBJ* font, const std::u16string& text, POINTL origin, const StringLayout& layout) {
  FontState* s = StateOf(font);
  if (s == nullptr || text.empty()) return nullptr;
  auto* str = new StringState;
  str->text = text;
  str->positions.resize(text.size());
  str->defs.resize(text.size());
  LONGLONG advance = 0;  // 28.4 from the origin
  RECTL box{origin.x, origin.y, origin.x, origin.y};
  for (size_t i = 0; i < text.size(); ++i) {
    const HGLYPH glyph = layout.glyphIndexes || s->face == nullptr ? text[i] : GlyphOfChar(s, text[i]);
    GLYPHPOS& p = str->positions[i];
    p.hg = glyph;
    p.ptl = {origin.x + static_cast<LONG>((advance + 8) >> 4), origin.y};
    p.pgdf = nullptr;
    if (s->face != nullptr) {
      const GlyphBitmap* g = BitmapOf(s, glyph);
      if (g != nullptr) {
        str->defs[i] = g->data.gdf;
        p.pgdf = &str->defs[i];
        advance += g->data.fxD;
        box.top = std::min(box.top, p.ptl.y + g->data.rclInk.top);
        box.bottom = std::max(box.bottom, p.ptl.y + g->data.rclInk.bottom);
      }
    } else {
      advance += DeviceAdvance(s, glyph, layout);
    }
  }
  box.right = origin.x + static_cast<LONG>((advance + 8) >> 4);
  str->cGlyphs = static_cast<ULONG>(text.size());
  str->flAccel = SO_HORIZONTAL | (layout.glyphIndexes ? SO_GLYPHINDEX_TEXTOUT : 0);
  str->ulCharInc = 0;
  str->rclBkGround = box;
  str->pgp = layout.allPositions ? str->positions.data() : nullptr;
  str->pwszOrg = layout.glyphIndexes ? nullptr : str->text.data();
  str->batch = std::max<ULONG>(layout.batch, 1);
  return str;
}

VOID DeleteString(STROBJ* text) { delete static_cast<StringState*>(text); }

}  // namespace kvt::engine

VOID STROBJ_vEnumStart(STROBJ* text) {
  if (text != nullptr) static_cast<kvt::engine::StringState*>(text)->next = 0;
}

BOOL STROBJ_bEnum(STROBJ* text, ULONG* count, GLYPHPOS** positions) {
  if (text == nullptr || count == nullptr || positions == nullptr) return FALSE;
  auto* str = static_cast<kvt::engine::StringState*>(text);
  const ULONG total = str->cGlyphs;
  const ULONG batch = str->pgp != nullptr ? total : str->batch;
  const ULONG first = std::min(str->next, total);
  *count = std::min(batch, total - first);
  *positions = str->positions.data() + first;
  str->next = first + *count;
  return str->next < total;
}
