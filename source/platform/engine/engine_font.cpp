// FONTOBJ over FreeType: realized TrueType fonts with their metrics, 1-bit glyph bitmaps with byte
// rows and glyph outlines in 28.4 device units, bold and italic simulated on the outline.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/engine/engine_font_internal.h"
#include "platform/engine/face_match.h"

namespace kvt::engine {
namespace {

constexpr FT_Fixed kItalicShear = 0x3333;  // 0.2: about 11 degrees, as the engine slants
constexpr double kPi = 3.14159265358979323846;
// Atomic because CreateDeviceFont takes a number without holding the font lock.
std::atomic<ULONG> g_nextUniq{1};

// FreeType's library is not thread-safe for face creation: one library, one lock, both kept to the
// end of the process so that fonts freed at exit still find them.
std::mutex& EngineFontLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

FT_Library Library() {
  // Initialized once, on first use. A failure is kept as null, so later TrueType requests fail too
  // instead of trying again.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

FT_Face FaceOf(FontState* s) { return static_cast<FT_Face>(s->face); }

// Strength of the simulated bold in 26.6: a 24th of the em, as FreeType's own emboldening.
FT_Pos BoldStrength(FontState* s) { return static_cast<FT_Pos>(s->emHeight) * 64 / 24; }

// Rounds to the nearest 16.16 value: 0.7071068 becomes 46341, where truncation would give 46340.
FT_Fixed Fixed16(double value) { return static_cast<FT_Fixed>(std::lround(value * 65536.0)); }

// The cosine and sine of an escapement; exact at the quarter turns.
void TurnOf(LONG escapement, double* cosine, double* sine) {
  // Brings any turn into 0 to 3599 tenths of a degree, negative ones included: -900 gives -900 +
  // 3600 = 2700.
  const LONG tenths = ((escapement % 3600) + 3600) % 3600;
  // The library cosine of a quarter turn is a tiny non-zero number. Exact values let LoadOutline
  // recognize an upright font and keep the zero entries of the transform at zero.
  switch (tenths) {
    case 0: *cosine = 1, *sine = 0; return;
    case 900: *cosine = 0, *sine = 1; return;
    case 1800: *cosine = -1, *sine = 0; return;
    case 2700: *cosine = 0, *sine = -1; return;
    default: break;
  }
  const double angle = tenths * kPi / 1800.0;
  *cosine = std::cos(angle);
  *sine = std::sin(angle);
}

// Loads the glyph's outline with the font's simulations applied; false when the glyph has none.
bool LoadOutline(FontState* s, HGLYPH glyph) {
  // The caller must hold EngineFontLock: the result stays in the face's single glyph slot, which
  // the next load overwrites.
  FT_Face face = FaceOf(s);
  if (face == nullptr || glyph >= static_cast<HGLYPH>(face->num_glyphs)) return false;
  // Embedded bitmaps are refused because the simulations and the turn need an outline; the mono
  // target hints it for 1-bit rendering.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (s->object.flFontType & FO_SIM_ITALIC) {
    // Adds 0.2 of the height to x and leaves y alone, so a point 10 pixels above the baseline
    // moves 2 pixels right.
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(&face->glyph->outline, &shear);
  }
  // An em of 48 pixels gives 48 * 64 / 24 = 128 units of 26.6, which is 2 pixels of extra weight.
  if (s->object.flFontType & FO_SIM_BOLD) FT_Outline_Embolden(&face->glyph->outline, BoldStrength(s));
  // The turn comes last so that the slant and the emboldening act on the upright glyph; an
  // unturned font skips it.
  if (s->sine != 0 || s->cosine != 1) {
    // FreeType's y grows upwards: a counter-clockwise turn on the page is one here too.
    FT_Matrix turn{Fixed16(s->cosine), Fixed16(-s->sine), Fixed16(s->sine), Fixed16(s->cosine)};
    FT_Outline_Transform(&face->glyph->outline, &turn);
  }
  return true;
}

FIX Advance(FontState* s) {
  // Valid only right after LoadOutline has filled the slot. The outline calls there leave this
  // advance alone, so it is the length along the unturned baseline and the bold strength has to be
  // added here.
  FT_Pos advance = FaceOf(s)->glyph->advance.x;
  if (s->object.flFontType & FO_SIM_BOLD) advance += BoldStrength(s);
  // From 26.6 to 28.4: 10 pixels are 640 units before and 160 after.
  return static_cast<FIX>(advance / 4);
}

// 26.6 with y up to 28.4 with y down.
POINTFIX ToFix(const FT_Vector& v) { return {static_cast<FIX>(v.x / 4), static_cast<FIX>(-v.y / 4)}; }

// State of one outline decomposition, which FreeType passes back to the callbacks as their user
// pointer. Pieces are kept as point indexes, because the point vector may move while it grows.
struct PathBuilder {
  GlyphPath* path;
  std::vector<std::pair<size_t, FLONG>> runs;  // first point and flags of each piece
  // The last end point in FreeType's own units; ConicTo needs it as the start of its curve.
  FT_Vector current{};

  void Piece(FLONG flags) { runs.emplace_back(path->points.size(), flags); }
  void Segment(bool bezier) {
    const FLONG kind = bezier ? GP_BEZIERS : 0;
    // A new piece starts when lines and curves alternate, and after a move, so the start point
    // stands alone in its piece. Move, line, line, cubic gives pieces starting at points 0, 1 and
    // 3, with 1, 2 and 3 points.
    if (runs.empty() || (runs.back().second & GP_BEZIERS) != kind || (runs.back().second & GP_BEGINSUBPATH))
      Piece(kind);
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<PathBuilder*>(user);
  b->Piece(GP_BEGINSUBPATH);
  b->path->points.push_back(ToFix(*to));
  b->current = *to;
  // Zero lets FreeType go on; any other result would stop the decomposition as an error.
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<PathBuilder*>(user);
  b->Segment(false);
  b->path->points.push_back(ToFix(*to));
  b->current = *to;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* b = static_cast<PathBuilder*>(user);
  // Each curve adds exactly three points and continues from the point before it, so a Bezier piece
  // holds a multiple of three.
  b->Segment(true);
  b->path->points.push_back(ToFix(*c1));
  b->path->points.push_back(ToFix(*c2));
  b->path->points.push_back(ToFix(*to));
  b->current = *to;
  return 0;
}

// A quadratic segment is the cubic with its control points two thirds of the way to the conic one.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* b = static_cast<PathBuilder*>(user);
  const FT_Vector p0 = b->current;
  // With start 0, control 300 and end 600 on one axis, the cubic's control points fall at 200 and
  // 400.
  const FT_Vector c1{p0.x + 2 * (control->x - p0.x) / 3, p0.y + 2 * (control->y - p0.y) / 3};
  const FT_Vector c2{to->x + 2 * (control->x - to->x) / 3, to->y + 2 * (control->y - to->y) / 3};
  return CubicTo(&c1, &c2, to, user);
}

// Every glyph contour is closed: the last piece of each sub-path ends it and closes the figure.
void FinishPieces(GlyphPath* path, const std::vector<std::pair<size_t, FLONG>>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    // A piece reaches up to the first point of the next one, and the last piece up to the end of
    // the points.
    const size_t end = i + 1 < runs.size() ? runs[i + 1].first : path->points.size();
    FLONG flags = runs[i].second;
    if (i + 1 == runs.size() || (runs[i + 1].second & GP_BEGINSUBPATH)) flags |= GP_ENDSUBPATH | GP_CLOSEFIGURE;
    path->pieces.push_back({flags, static_cast<ULONG>(end - runs[i].first), nullptr});
  }
  // Pointers are set in a second pass, once all points are in place. Adding points or pieces to
  // the path afterwards could leave them dangling.
  size_t at = 0;
  for (GLYPHPATHPIECE& piece : path->pieces) {
    piece.pptfx = path->points.data() + at;
    at += piece.count;
  }
  path->outline = {static_cast<ULONG>(path->pieces.size()), path->pieces.data()};
}

// Appends a terminated name and returns its byte offset from the start of the block, padding to 4
// bytes: "Bold" takes 10 bytes with two-byte characters and occupies 12.
void PutName(std::vector<BYTE>* block, LONG* offset, const std::u16string& name) {
  *offset = static_cast<LONG>(block->size());
  const size_t bytes = (name.size() + 1) * sizeof(WCHAR);
  block->resize(block->size() + ((bytes + 3) & ~size_t{3}));
  std::memcpy(block->data() + *offset, name.c_str(), bytes);
}

// The engine metrics of a realized TrueType face, in font units.
void FillMetrics(FontState* s, const FaceMatch& choice, bool bold, bool italic) {
  FT_Face face = FaceOf(s);
  s->metrics.assign(sizeof(IFIMETRICS), 0);
  LONG family = 0, faceName = 0, style = 0;
  PutName(&s->metrics, &family, choice.name);
  PutName(&s->metrics, &faceName, choice.name);
  // The style name follows the request, while the weight and fsSelection below follow the font
  // file's own flags. A regular file asked for as bold is named Bold with weight 400.
  PutName(&s->metrics, &style, bold && italic ? u"Bold Italic" : bold ? u"Bold" : italic ? u"Italic" : u"Regular");
  // Taken only after the last PutName, since each one can move the block. For the same reason the
  // offsets wait in local variables until now.
  auto* ifi = reinterpret_cast<IFIMETRICS*>(s->metrics.data());
  ifi->cjThis = static_cast<ULONG>(s->metrics.size());
  ifi->dpwszFamilyName = family;
  ifi->dpwszFaceName = faceName;
  ifi->dpwszStyleName = style;
  ifi->dpwszUniqueName = faceName;
  ifi->jWinCharSet = choice.face->charSet;
  ifi->jWinPitchAndFamily = choice.face->pitchAndFamily;
  ifi->usWinWeight = static_cast<USHORT>((face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400);
  ifi->flInfo = FM_INFO_TECH_TRUETYPE | FM_INFO_ARB_XFORMS | FM_INFO_RIGHT_HANDED;
  if (FT_IS_FIXED_WIDTH(face)) ifi->flInfo |= FM_INFO_CONSTANT_WIDTH;
  ifi->fsSelection = static_cast<USHORT>(((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FM_SEL_ITALIC : 0) |
                                         ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FM_SEL_BOLD : 0));
  if (ifi->fsSelection == 0) ifi->fsSelection = FM_SEL_REGULAR;
  ifi->fwdUnitsPerEm = static_cast<FWORD>(face->units_per_EM);
  ifi->fwdWinAscender = static_cast<FWORD>(face->ascender);
  // FreeType gives the descender as negative below the baseline. The Win field takes it as a
  // positive distance, while the Mac and Typo fields keep the sign.
  ifi->fwdWinDescender = static_cast<FWORD>(-face->descender);
  ifi->fwdMacAscender = ifi->fwdTypoAscender = static_cast<FWORD>(face->ascender);
  ifi->fwdMacDescender = ifi->fwdTypoDescender = static_cast<FWORD>(face->descender);
  // What the line height leaves beyond ascender and descender: 2400 - 1900 + (-400) = 100.
  ifi->fwdMacLineGap = ifi->fwdTypoLineGap = static_cast<FWORD>(face->height - face->ascender + face->descender);
  // A font may lack this table. The average width then falls back to half the widest advance, and
  // the cap, x-height and strikeout fields stay zero.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  ifi->fwdAveCharWidth = static_cast<FWORD>(os2 != nullptr ? os2->xAvgCharWidth : face->max_advance_width / 2);
  ifi->fwdMaxCharInc = static_cast<FWORD>(face->max_advance_width);
  ifi->fwdUnderscoreSize = static_cast<FWORD>(face->underline_thickness);
  ifi->fwdUnderscorePosition = static_cast<FWORD>(face->underline_position);
  if (os2 != nullptr) {
    ifi->fwdCapHeight = static_cast<FWORD>(os2->sCapHeight);
    ifi->fwdXHeight = static_cast<FWORD>(os2->sxHeight);
    ifi->fwdStrikeoutSize = static_cast<FWORD>(os2->yStrikeoutSize);
    ifi->fwdStrikeoutPosition = static_cast<FWORD>(os2->yStrikeoutPosition);
  }
  ifi->chFirstChar = 0x20;
  ifi->chLastChar = 0xFF;
  ifi->chDefaultChar = 0x1F;
  ifi->chBreakChar = 0x20;
  ifi->wcFirstChar = 0x20;
  ifi->wcLastChar = 0xFFFF;
  ifi->wcDefaultChar = 0x25A1;
  ifi->wcBreakChar = 0x20;
  ifi->ptlBaseline = {1, 0};
  ifi->ptlAspect = {s->object.sizLogResPpi.cx, s->object.sizLogResPpi.cy};
  ifi->ptlCaret = {0, 1};
  // Font units grow upwards, so the top of the box is yMax and the bottom yMin.
  ifi->rclFontBox = {static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
                     static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin)};
  std::memcpy(ifi->achVendId, "Unkn", 4);
}

// The part both kinds of font share. The caller still has to set the font type, widest glyph and
// transform, and owns the state until DeleteFont.
FontState* NewState(LONG emHeight, LONG resolution) {
  auto* s = new FontState;
  s->object.iUniq = g_nextUniq++;
  s->object.sizLogResPpi = {resolution, resolution};
  s->object.ulStyleSize = static_cast<ULONG>(emHeight);
  s->object.pvProducer = s;
  s->emHeight = emHeight;
  return s;
}

}  // namespace

HGLYPH GlyphOfChar(FontState* s, WCHAR c) {
  // Without a FreeType face the character code itself serves as the glyph handle. With one, a
  // character the font lacks gives glyph 0.
  if (s == nullptr || s->face == nullptr) return c;
  std::lock_guard<std::mutex> guard(EngineFontLock());
  return FT_Get_Char_Index(FaceOf(s), c);
}

const GlyphBitmap* BitmapOf(FontState* s, HGLYPH glyph) {
  if (s == nullptr || s->face == nullptr) return nullptr;
  // Held over lookup, load and store, because the cache and the face's glyph slot are both shared
  // by callers on other threads.
  std::lock_guard<std::mutex> guard(EngineFontLock());
  auto found = s->bitmaps.find(glyph);
  if (found != s->bitmaps.end()) return found->second.get();
  // Failures are not cached, so the next request for this glyph tries again.
  if (!LoadOutline(s, glyph)) return nullptr;
  FT_GlyphSlot slot = FaceOf(s)->glyph;
  const FIX advance = Advance(s);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return nullptr;
  const FT_Bitmap& bm = slot->bitmap;
  const size_t rowBytes = (bm.width + 7) / 8;
  auto g = std::make_unique<GlyphBitmap>();
  // An empty glyph such as a space has no rows; it still gets one zero byte behind the header.
  g->bits.assign(offsetof(GLYPHBITS, aj) + std::max<size_t>(rowBytes * bm.rows, 1), 0);
  auto* bits = reinterpret_cast<GLYPHBITS*>(g->bits.data());
  // bitmap_top counts upwards from the baseline and the page counts downwards, so a top 12 pixels
  // above it becomes -12.
  bits->ptlOrigin = {slot->bitmap_left, -slot->bitmap_top};
  bits->sizlBitmap = {static_cast<LONG>(bm.width), static_cast<LONG>(bm.rows)};
  // Rows are copied singly because FreeType's pitch can be wider than the packed row, or negative.
  for (unsigned row = 0; row < bm.rows; ++row)
    std::memcpy(bits->aj + row * rowBytes, bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, rowBytes);
  GLYPHDATA& d = g->data;
  d.gdf.pgb = bits;
  d.hg = glyph;
  d.fxD = advance;
  // Whole pixels become 28.4 by a factor of 16: a left edge of 2 and a width of 10 give fxA 32 and
  // fxAB 192.
  d.fxA = static_cast<FIX>(slot->bitmap_left * 16);
  d.fxAB = d.fxA + static_cast<FIX>(bm.width * 16);
  d.fxInkTop = static_cast<FIX>(-slot->bitmap_top * 16);
  d.fxInkBottom = d.fxInkTop + static_cast<FIX>(bm.rows * 16);
  d.rclInk = {bits->ptlOrigin.x, bits->ptlOrigin.y, bits->ptlOrigin.x + static_cast<LONG>(bm.width),
              bits->ptlOrigin.y + static_cast<LONG>(bm.rows)};
  // The advance vector along the baseline, 32.32.
  constexpr double kOne = 4294967296.0;
  // The integer half counts the same 28.4 units as fxD. The y part is negated because the page
  // grows downwards, so a turn of 900 advances up the page.
  d.ptqD = {static_cast<LONGLONG>(std::llround(advance * s->cosine * kOne)),
            static_cast<LONGLONG>(std::llround(-advance * s->sine * kOne))};
  // The cache owns the record through a pointer, so the returned address stays good until the font
  // is deleted, even as more glyphs are added.
  return (s->bitmaps[glyph] = std::move(g)).get();
}

FONTOBJ* CreateTrueTypeFont(const FontRequest& request) {
  if (request.emHeight <= 0) return nullptr;
  FaceRequest wanted;
  wanted.face = request.face;
  wanted.bold = request.bold;
  wanted.italic = request.italic;
  wanted.charSet = request.charSet;
  wanted.pitchAndFamily = request.pitchAndFamily;
  const std::optional<FaceMatch> match = MatchFace(wanted);
  if (!match) return nullptr;
  const FaceMatch& choice = *match;
  std::lock_guard<std::mutex> guard(EngineFontLock());
  FT_Face face = nullptr;
  if (Library() == nullptr || FT_New_Face(Library(), PathOf(*choice.face).c_str(), 0, &face) != 0) return nullptr;
  // Width 0 means the same as the height, so the em is emHeight pixels both ways. No state owns
  // the face yet, so a failure must release it here.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.emHeight)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  FontState* s = NewState(request.emHeight, request.resolution);
  s->face = face;
  s->object.flFontType = FO_TYPE_TRUETYPE | (choice.simulateBold ? FO_SIM_BOLD : 0) |
                         (choice.simulateItalic ? FO_SIM_ITALIC : 0);
  s->object.iTTUniq = s->object.iUniq;
  // Scales the font box to pixels and rounds up: 2500 units at 20 pixels with 2048 per em give
  // (50000 + 2047) / 2048 = 25.
  const LONG maxWidth = static_cast<LONG>(
      (static_cast<LONGLONG>(face->bbox.xMax - face->bbox.xMin) * request.emHeight + face->units_per_EM - 1) /
      face->units_per_EM);
  // Simulated bold widens glyphs by a 24th of the em; the extra 1 covers the fraction that the
  // division drops.
  s->object.cxMax = static_cast<ULONG>(maxWidth + (choice.simulateBold ? request.emHeight / 24 + 1 : 0));
  const FLOATL scale = static_cast<FLOATL>(request.emHeight) / static_cast<FLOATL>(face->units_per_EM);
  TurnOf(request.escapement, &s->cosine, &s->sine);
  // Notional units (y up) to the page (y down), turned with the baseline; no negative zeros.
  const auto part = [scale](double factor) { return factor == 0 ? 0.0f : scale * static_cast<FLOATL>(factor); };
  // An upright font gets scale, 0, 0, -scale, the same form as in CreateDeviceFont.
  s->xform = {part(s->cosine), part(-s->sine), part(-s->sine), part(-s->cosine)};
  FillMetrics(s, choice, request.bold, request.italic);
  return &s->object;
}

FONTOBJ* CreateDeviceFont(ULONG iFace, IFIMETRICS* driverMetrics, LONG emHeight, FLONG simulations, LONG resolution) {
  // The units per em are a divisor twice below, so zero or less is refused.
  if (driverMetrics == nullptr || emHeight <= 0 || driverMetrics->fwdUnitsPerEm <= 0) return nullptr;
  FontState* s = NewState(emHeight, resolution);
  // The pointer is kept, not copied, so the driver's metrics must outlive the font.
  s->driverMetrics = driverMetrics;
  s->object.iFace = iFace;
  // The mask lets through only the two simulation bits, so a caller cannot alter the font type.
  s->object.flFontType = FO_TYPE_DEVICE | (simulations & (FO_SIM_BOLD | FO_SIM_ITALIC));
  s->object.cxMax = static_cast<ULONG>(static_cast<LONGLONG>(driverMetrics->fwdMaxCharInc) * emHeight /
                                       driverMetrics->fwdUnitsPerEm);
  const FLOATL scale = static_cast<FLOATL>(emHeight) / static_cast<FLOATL>(driverMetrics->fwdUnitsPerEm);
  s->xform = {scale, 0, 0, -scale};
  return &s->object;
}

VOID DeleteFont(FONTOBJ* font) {
  FontState* s = StateOf(font);
  if (s == nullptr) return;
  // Releasing a face changes the shared library, hence the lock; device fonts have no face and
  // skip it. The cached bitmaps and outlines handed out earlier end with the state.
  if (s->face != nullptr) {
    std::lock_guard<std::mutex> guard(EngineFontLock());
    FT_Done_Face(FaceOf(s));
  }
  delete s;
}

}  // namespace kvt::engine

using kvt::engine::FontState;
using kvt::engine::StateOf;

ULONG FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data) {
  FontState* s = StateOf(font);
  // One glyph per call and only as bits; any other request yields 0 glyphs.
  if (s == nullptr || mode != FO_GLYPHBITS || count != 1 || glyphs == nullptr || data == nullptr) return 0;
  const kvt::engine::GlyphBitmap* g = kvt::engine::BitmapOf(s, glyphs[0]);
  if (g == nullptr) return 0;
  *data = const_cast<GLYPHDATA*>(&g->data);
  return 1;
}

BOOL FONTOBJ_bGetGlyphOutline(FONTOBJ* font, HGLYPH glyph, GLYPHOUTLINE** outline) {
  FontState* s = StateOf(font);
  if (s == nullptr || s->face == nullptr || outline == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(kvt::engine::EngineFontLock());
  auto found = s->paths.find(glyph);
  if (found == s->paths.end()) {
    // As in BitmapOf, the outline is built on first request and then served from the cache, under
    // one lock throughout.
    if (!kvt::engine::LoadOutline(s, glyph)) return FALSE;
    auto path = std::make_unique<kvt::engine::GlyphPath>();
    kvt::engine::PathBuilder builder{path.get(), {}, {}};
    // The two zeros are shift and delta, so the callbacks receive the coordinates unscaled.
    const FT_Outline_Funcs funcs{kvt::engine::MoveTo, kvt::engine::LineTo, kvt::engine::ConicTo,
                                 kvt::engine::CubicTo, 0, 0};
    // On failure the unfinished path is freed and nothing is cached. A blank glyph succeeds with
    // an outline of no pieces.
    if (FT_Outline_Decompose(&kvt::engine::FaceOf(s)->glyph->outline, &funcs, &builder) != 0) return FALSE;
    kvt::engine::FinishPieces(path.get(), builder.runs);
    found = s->paths.emplace(glyph, std::move(path)).first;
  }
  *outline = &found->second->outline;
  return TRUE;
}

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* font) {
  FontState* s = StateOf(font);
  if (s == nullptr) return nullptr;
  // A device font answers with the driver's own record, a TrueType font with the block FillMetrics
  // built; neither is the caller's to free.
  if (s->driverMetrics != nullptr) return s->driverMetrics;
  return s->metrics.empty() ? nullptr : reinterpret_cast<IFIMETRICS*>(s->metrics.data());
}

BOOL FONTOBJ_bGetXform(FONTOBJ* font, FD_XFORM* xform) {
  FontState* s = StateOf(font);
  if (s == nullptr || xform == nullptr) return FALSE;
  *xform = s->xform;
  return TRUE;
}
