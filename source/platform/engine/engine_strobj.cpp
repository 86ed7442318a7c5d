// STROBJ: a left-to-right string laid out with the font's own advances, its positions handed out all
// at once or batch by batch.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine_font_internal.h"

namespace kvt::engine {
namespace {

// Owns everything the STROBJ part points to: pgp leads into positions, each set pgdf into defs,
// and pwszOrg into text. None of the three may be resized once those pointers are set.
struct StringState : STROBJ {
  std::u16string text;
  std::vector<GLYPHPOS> positions;
  std::vector<GLYPHDEF> defs;
  ULONG batch = 0;
  ULONG next = 0;
};

// The result is 28.4 fixed point, hence the factor 16: an average width of 1024 in a 2048-unit em
// at height 100 gives 800, or 50 pixels. The product is taken in 64 bits so that it does not
// overflow before the division.
FIX DeviceAdvance(FontState* s, HGLYPH glyph, const StringLayout& layout) {
  if (layout.deviceAdvance) return layout.deviceAdvance(glyph);
  const IFIMETRICS* ifi = s->driverMetrics;
  return static_cast<FIX>(static_cast<LONGLONG>(ifi->fwdAveCharWidth) * s->emHeight * 16 / ifi->fwdUnitsPerEm);
}

// The device point `advance` (28.4) along the font's baseline from origin.
POINTL AlongBaseline(const FontState* s, POINTL origin, LONGLONG advance) {
  // Adding 8, half a pixel, rounds to the nearest pixel: 24 (1.5 pixels) becomes 2, while 23
  // becomes 1.
  if (s->sine == 0 && s->cosine > 0) return {origin.x + static_cast<LONG>((advance + 8) >> 4), origin.y};
  const double length = static_cast<double>(advance) / 16.0;
  return {origin.x + static_cast<LONG>(std::lround(length * s->cosine)),
          origin.y - static_cast<LONG>(std::lround(length * s->sine))};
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
    // Each position comes from the unrounded running advance, so rounding errors do not add up:
    // three glyphs 1.5 pixels wide start at 0, 2 and 3, not at 0, 2 and 4.
    p.ptl = AlongBaseline(s, origin, advance);
    p.pgdf = nullptr;
    if (s->face != nullptr) {
      const GlyphBitmap* g = BitmapOf(s, glyph);
      if (g != nullptr) {
        str->defs[i] = g->data.gdf;
        p.pgdf = &str->defs[i];
        advance += g->data.fxD;
        box.top = std::min(box.top, p.ptl.y + g->data.rclInk.top);
        box.bottom = std::max(box.bottom, p.ptl.y + g->data.rclInk.bottom);
        box.left = std::min(box.left, p.ptl.x + g->data.rclInk.left);
        box.right = std::max(box.right, p.ptl.x + g->data.rclInk.right);
      }
    } else {
      advance += DeviceAdvance(s, glyph, layout);
    }
  }
  const POINTL end = AlongBaseline(s, origin, advance);
  // A horizontal background runs from the origin to the end of the advance, whatever the ink does
  // sideways. A rotated one must instead hold the ink and both ends of the baseline.
  if (s->sine == 0 && s->cosine > 0) {
    box.left = origin.x;
    box.right = end.x;
  } else {
    box = {std::min({box.left, origin.x, end.x}), std::min({box.top, origin.y, end.y}),
           std::max({box.right, origin.x, end.x}), std::max({box.bottom, origin.y, end.y})};
  }
  const bool horizontal = s->sine == 0 && s->cosine > 0;
  str->cGlyphs = static_cast<ULONG>(text.size());
  str->flAccel = (horizontal ? SO_HORIZONTAL : 0) | (layout.glyphIndexes ? SO_GLYPHINDEX_TEXTOUT : 0);
  str->ulCharInc = 0;
  str->rclBkGround = box;
  // A null pgp means that the positions have to be fetched through STROBJ_bEnum.
  str->pgp = layout.allPositions ? str->positions.data() : nullptr;
  str->pwszOrg = layout.glyphIndexes ? nullptr : str->text.data();
  // A batch of 0 would make STROBJ_bEnum return TRUE with no glyphs forever.
  str->batch = std::max<ULONG>(layout.batch, 1);
  return str;
}

VOID DeleteString(STROBJ* text) { delete static_cast<StringState*>(text); }

}  // namespace kvt::engine

VOID STROBJ_vEnumStart(STROBJ* text) {
  if (text != nullptr) static_cast<kvt::engine::StringState*>(text)->next = 0;
}

// The return value says whether more glyphs remain after this batch, so the last batch arrives
// with FALSE and must still be used. Five glyphs in batches of 2 give 2 and TRUE, 2 and TRUE, 1
// and FALSE; a further call gives 0 and FALSE.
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
