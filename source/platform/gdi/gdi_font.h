// Logical fonts realized on the pinned TrueType files through FreeType: metrics, and glyphs rendered
// one bit per pixel (no antialiasing) so that every run draws the same pixels. A face the system
// lacks is served by the nearest installed one, and a glyph the face lacks by a linked face.
#pragma once

#include "platform/engine/font_set.h"
#include "platform/gdi/gdi_objects.h"

#include <string>
#include <vector>

namespace kvt::gdi {

struct GlyphImage {
  LONG left = 0;  // ink box relative to the pen position on the baseline (y up)
  LONG top = 0;
  LONG width = 0;
  LONG rows = 0;
  std::vector<BYTE> ink;  // one byte per pixel, 1 = ink
  LONG advance = 0;       // along the baseline, pixels
};

struct RealizedFont {
  const engine::PinnedFace* pinned = nullptr;  // the installed face that serves the font
  std::string path;
  void* ftFace = nullptr;  // FT_Face
  LONG emX = 0;
  LONG emY = 0;
  bool simulateBold = false;
  bool simulateItalic = false;
  double angle = 0;  // escapement, radians counter-clockwise
  TEXTMETRICW metrics{};
  LONG underlineOffset = 0;  // below the baseline
  LONG underlineThickness = 1;
  LONG strikeOffset = 0;  // above the baseline
};

// The realization of the font (the system font for a null or unknown handle); null when no file
// serves it.
const RealizedFont* Realize(HFONT font);
// The glyph of a character (code point), rendered at the font's angle; a character the font's face
// lacks comes from the nearest installed face that has it.
const GlyphImage* GlyphOf(const RealizedFont& font, char32_t c);
// Code points of UTF-16 text.
std::u32string CodePoints(const WCHAR* text, size_t count);

}  // namespace kvt::gdi
