#include "platform/gdi/gdi_font.h"

#include "platform/engine/face_match.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace kvt::gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr FT_Fixed kItalicShear = 0x3333;  // 0.2, the slant of a simulated italic

// The installed face nearest to the logical font, as the screen maps faces.
std::optional<engine::FaceMatch> MatchOf(const LOGFONTW& lf, bool bold, bool italic) {
  engine::FaceRequest request;
  for (size_t i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; ++i) request.face += lf.lfFaceName[i];
  request.bold = bold;
  request.italic = italic;
  request.charSet = lf.lfCharSet;
  request.pitchAndFamily = lf.lfPitchAndFamily;
  request.use = engine::FaceAliasUse::kScreen;
  return engine::MatchFace(request);
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

FT_Face FaceFor(const std::string& path) {
  static std::unordered_map<std::string, FT_Face> faces;
  if (auto it = faces.find(path); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (Library() == nullptr || FT_New_Face(Library(), path.c_str(), 0, &face) != 0) return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  faces.emplace(path, face);
  return face;
}

LONG Scale(long value, LONG em, long units) {
  return static_cast<LONG>(std::lround(static_cast<double>(value) * em / static_cast<double>(units)));
}

struct FontEntry {
  RealizedFont font;
  std::map<char32_t, GlyphImage> glyphs;
};

// Realizations by the logical font's bytes (a deleted handle's address may come back for another).
std::map<std::string, std::unique_ptr<FontEntry>>& Realizations() {
  static std::map<std::string, std::unique_ptr<FontEntry>> cache;
  return cache;
}

std::unique_ptr<FontEntry> Build(const LOGFONTW& lf, int pixelsPerInch) {
  const bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
  auto entry = std::make_unique<FontEntry>();
  RealizedFont& f = entry->font;
  const std::optional<engine::FaceMatch> match = MatchOf(lf, bold, italic);
  if (!match) return nullptr;
  f.pinned = match->face;
  f.path = engine::PathOf(*match->face);
  f.simulateBold = match->simulateBold;
  f.simulateItalic = match->simulateItalic;
  FT_Face face = FaceFor(f.path);
  if (face == nullptr) return nullptr;
  f.ftFace = face;
  const long units = face->units_per_EM;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const long winAscent = os2 != nullptr ? os2->usWinAscent : face->ascender;
  const long winDescent = os2 != nullptr ? os2->usWinDescent : -face->descender;
  const long avgWidth = os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
  // A negative height is the character (em) height, a positive one the cell height.
  if (lf.lfHeight < 0) {
    f.emY = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    f.emY = Scale(lf.lfHeight, static_cast<LONG>(units), winAscent + winDescent);
  } else {
    f.emY = (12 * pixelsPerInch + 36) / 72;  // 12 points
  }
  if (f.emY < 1) f.emY = 1;
  f.emX = lf.lfWidth > 0 ? Scale(lf.lfWidth, static_cast<LONG>(units), avgWidth) : f.emY;
  if (f.emX < 1) f.emX = 1;
  f.angle = (lf.lfEscapement % 3600) * kPi / 1800.0;
  TEXTMETRICW& m = f.metrics;
  m.tmAscent = Scale(winAscent, f.emY, units);
  m.tmDescent = Scale(winDescent, f.emY, units);
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - f.emY;
  const long lineGap = face->height - (face->ascender - face->descender);
  const long external = lineGap - ((winAscent + winDescent) - (face->ascender - face->descender));
  m.tmExternalLeading = external > 0 ? Scale(external, f.emY, units) : 0;
  m.tmAveCharWidth = Scale(avgWidth, f.emX, units);
  m.tmMaxCharWidth = Scale(face->max_advance_width, f.emX, units);
  m.tmWeight = bold ? FW_BOLD : FW_NORMAL;
  m.tmOverhang = 0;
  m.tmDigitizedAspectX = m.tmDigitizedAspectY = pixelsPerInch;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;
  m.tmItalic = static_cast<BYTE>(italic);
  m.tmUnderlined = static_cast<BYTE>(lf.lfUnderline != 0);
  m.tmStruckOut = static_cast<BYTE>(lf.lfStrikeOut != 0);
  m.tmPitchAndFamily = static_cast<BYTE>(FT_IS_FIXED_WIDTH(face) ? 0 : 1) | 0x06;  // TMPF_VECTOR | TMPF_TRUETYPE
  m.tmCharSet = lf.lfCharSet;
  f.underlineOffset = std::max<LONG>(1, Scale(-face->underline_position, f.emY, units));
  f.underlineThickness = std::max<LONG>(1, Scale(face->underline_thickness, f.emY, units));
  f.strikeOffset = os2 != nullptr ? Scale(os2->yStrikeoutPosition, f.emY, units) : m.tmAscent / 3;
  return entry;
}

FontEntry* EntryOf(const RealizedFont& font) {
  for (auto& [key, entry] : Realizations()) {
    if (&entry->font == &font) return entry.get();
  }
  return nullptr;
}

// The face that draws a character: the font's own, or for a character it lacks the nearest linked
// face that has it (as Windows links fonts), with the glyph's index there. The font's own face, index
// 0, when no installed face has it.
std::pair<FT_Face, FT_UInt> GlyphSource(const RealizedFont& font, char32_t c) {
  FT_Face own = static_cast<FT_Face>(font.ftFace);
  const FT_UInt index = FT_Get_Char_Index(own, c);
  if (index != 0 || c < 0x20) return {own, index};
  for (const engine::PinnedFace* linked : engine::LinkedFaces(*font.pinned)) {
    FT_Face face = FaceFor(engine::PathOf(*linked));
    if (face == nullptr) continue;
    if (const FT_UInt there = FT_Get_Char_Index(face, c); there != 0) return {face, there};
  }
  return {own, 0};
}

// Loads a glyph outline at the font's size with its simulations; false when the face has no outline.
// Fitted to the pixels by the face's own instructions, or by FreeType's hinter when asked.
bool LoadOutline(const RealizedFont& font, FT_Face face, FT_UInt index, const FT_Matrix* transform, bool ownHinter = false) {
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(font.emX), static_cast<FT_UInt>(font.emY));
  FT_Set_Transform(face, nullptr, nullptr);
  const FT_Int32 hinting = ownHinter ? FT_LOAD_FORCE_AUTOHINT : 0;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO | hinting) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (font.simulateBold) FT_Outline_Embolden(&face->glyph->outline, static_cast<FT_Pos>(font.emY) * 64 / 24);
  if (transform != nullptr) FT_Outline_Transform(&face->glyph->outline, transform);
  return true;
}

}  // namespace

const RealizedFont* Realize(HFONT handle) {
  const Font* font = Find<Font>(handle);
  if (font == nullptr) font = Find<Font>(StockFont());
  const std::string key(reinterpret_cast<const char*>(&font->logFont), sizeof(LOGFONTW));
  const int ppi = TheScreen().pixelsPerInch;
  auto& cache = Realizations();
  const std::string fullKey = key + std::to_string(ppi) + "/" + std::to_string(engine::FontSetGeneration());
  if (auto it = cache.find(fullKey); it != cache.end()) return &it->second->font;
  auto entry = Build(font->logFont, ppi);
  if (!entry) return nullptr;
  const RealizedFont* realized = &entry->font;
  cache.emplace(fullKey, std::move(entry));
  return realized;
}

const GlyphImage* GlyphOf(const RealizedFont& font, char32_t c) {
  FontEntry* entry = EntryOf(font);
  if (entry == nullptr) return nullptr;
  if (auto it = entry->glyphs.find(c); it != entry->glyphs.end()) return &it->second;
  const auto [face, index] = GlyphSource(font, c);
  GlyphImage image;
  // The advance along the baseline comes from the upright glyph; the ink from the slanted and turned one.
  const bool upright = LoadOutline(font, face, index, nullptr);
  if (upright) {
    image.advance = static_cast<LONG>((face->glyph->advance.x + 32) >> 6);
    if (font.simulateBold) image.advance += std::max<LONG>(1, font.emY / 24);
  }
  FT_Matrix matrix{0x10000, font.simulateItalic ? kItalicShear : 0, 0, 0x10000};
  if (font.angle != 0) {
    const double c0 = std::cos(font.angle), s0 = std::sin(font.angle);
    const FT_Matrix turn{static_cast<FT_Fixed>(std::lround(c0 * 65536)), static_cast<FT_Fixed>(std::lround(-s0 * 65536)),
                         static_cast<FT_Fixed>(std::lround(s0 * 65536)), static_cast<FT_Fixed>(std::lround(c0 * 65536))};
    FT_Matrix_Multiply(&turn, &matrix);
  }
  // A plain glyph's ink is the upright glyph already loaded. Digits take their ink from FreeType's
  // hinter, which draws them alike: the faces' instructions for black-and-white pixels draw a "0" of
  // 11 pixels with a stroke through it. Their advance stays the face's, so texts keep their widths.
  const bool digit = c >= U'0' && c <= U'9';
  const bool plain = !font.simulateItalic && font.angle == 0 && !digit;
  if ((plain ? upright : LoadOutline(font, face, index, &matrix, digit)) &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
    const FT_Bitmap& b = face->glyph->bitmap;
    image.left = face->glyph->bitmap_left;
    image.top = face->glyph->bitmap_top;
    image.width = static_cast<LONG>(b.width);
    image.rows = static_cast<LONG>(b.rows);
    image.ink.resize(static_cast<size_t>(image.width) * image.rows);
    for (LONG y = 0; y < image.rows; ++y) {
      const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      for (LONG x = 0; x < image.width; ++x) {
        image.ink[static_cast<size_t>(y) * image.width + x] = static_cast<BYTE>((row[x / 8] >> (7 - x % 8)) & 1);
      }
    }
  }
  return &entry->glyphs.emplace(c, std::move(image)).first->second;
}

std::u32string CodePoints(const WCHAR* text, size_t count) {
  std::u32string out;
  for (size_t i = 0; i < count; ++i) {
    const char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out += 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kvt::gdi

namespace kvt::test {

std::optional<FontRealization> RealizeFont(HFONT font) {
  using namespace kvt::gdi;
  Guard guard(Lock());
  if (Find<Font>(font) == nullptr) return std::nullopt;
  const RealizedFont* realized = Realize(font);
  if (realized == nullptr) return std::nullopt;
  return FontRealization{realized->path, realized->emY, realized->emX, realized->simulateBold, realized->simulateItalic};
}

}  // namespace kvt::test
