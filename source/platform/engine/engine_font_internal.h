// Shared between the font stand-in's files: the face table lookup and the engine's state behind a
// FONTOBJ.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_font.h"

namespace kvt::engine {

struct GlyphBitmap {
  std::vector<BYTE> bits;  // GLYPHBITS with its rows
  GLYPHDATA data{};
};

struct GlyphPath {
  std::vector<POINTFIX> points;
  std::vector<GLYPHPATHPIECE> pieces;
  GLYPHOUTLINE outline{};
};

// What the engine keeps for one realized font.
struct FontState {
  FONTOBJ object{};
  void* face = nullptr;  // FT_Face of a TrueType font
  LONG emHeight = 0;
  std::vector<BYTE> metrics;      // the IFIMETRICS block of a TrueType font, names behind it
  IFIMETRICS* driverMetrics = nullptr;  // a device font's metrics, owned by the driver
  FD_XFORM xform{};
  // The baseline's direction on the page: glyphs and advances of a turned font are rotated by it
  // (counter-clockwise; y grows downwards on the page, so a turned advance goes up).
  double cosine = 1;
  double sine = 0;
  std::unordered_map<HGLYPH, std::unique_ptr<GlyphBitmap>> bitmaps;
  std::unordered_map<HGLYPH, std::unique_ptr<GlyphPath>> paths;
};

inline FontState* StateOf(FONTOBJ* font) {
  return font != nullptr ? static_cast<FontState*>(font->pvProducer) : nullptr;
}

// The glyph handle of a character (0 when the face lacks it) and the glyph's rendered bitmap.
HGLYPH GlyphOfChar(FontState* state, WCHAR c);
const GlyphBitmap* BitmapOf(FontState* state, HGLYPH glyph);

}  // namespace kvt::engine
