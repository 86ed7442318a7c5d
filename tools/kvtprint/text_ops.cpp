#include "text_ops.h"

#include <vector>

#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_font.h"
#include "platform/engine/font_set.h"
#include "platform/win/system.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/devfont/font_queries.h"

namespace kvt::print {
namespace {

constexpr LONG kResolution = 600;
constexpr MIX kMixCopyPen = 0x0D0D;
constexpr ULONG kQueryWidths = 0;
constexpr ULONG kMostDeviceFonts = 0xFFFF;

// The script places text by the top of its cell, as an application's TextOut does; the engine hands the
// driver baseline points.
LONG BaselineOf(FONTOBJ* font, LONG top) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || ifi->fwdUnitsPerEm <= 0) return top;
  return top + static_cast<LONG>(static_cast<LONGLONG>(ifi->fwdWinAscender) * static_cast<LONG>(font->ulStyleSize) /
                                 ifi->fwdUnitsPerEm);
}

// The engine realizes a font once and hands the same font object to every call that uses it, while
// the system's font set stays as it was.
FONTOBJ* RealizedFont(const FontChoice& choice) {
  struct Realized {
    FontChoice choice;
    unsigned fontSet;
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
        r.choice.italic == choice.italic && r.fontSet == engine::FontSetGeneration())
      return r.font;
  }
  engine::FontRequest request;
  request.face = choice.face;
  request.emHeight = choice.height;
  request.bold = choice.bold;
  request.italic = choice.italic;
  request.resolution = kResolution;
  FONTOBJ* font = engine::CreateTrueTypeFont(request);
  if (font != nullptr) fonts.push_back({choice, engine::FontSetGeneration(), font});
  return font;
}

// The printer's resident font of that face, found as an application that enumerated the printer's fonts
// finds it: the engine asks the driver for the metrics of its offered fonts one index after the other.
ULONG DeviceFontIndex(DHPDEV pdev, const std::u16string& face, IFIMETRICS** metrics) {
  for (ULONG index = 1; index <= kMostDeviceFonts; ++index) {
    ULONG_PTR id = 0;
    auto* ifi = static_cast<IFIMETRICS*>(DrvQueryFont(pdev, 0, index, &id));
    if (ifi == nullptr) {
      // The index past the last font ends the list: the driver's refusal of it is no failure.
      SetLastError(ERROR_SUCCESS);
      return 0;
    }
    if (face == IfiFaceName(ifi)) {
      *metrics = ifi;
      return index;
    }
  }
  return 0;
}

// The glyph handle the driver's glyph set gives a character; 0 when the set lacks it.
HGLYPH GlyphOf(const FD_GLYPHSET* set, WCHAR c) {
  ULONG lo = 0, hi = set->cRuns;
  while (lo < hi) {
    const ULONG mid = (lo + hi) / 2;
    const WCRUN& run = set->awcrun[mid];
    if (c < run.wcLow) hi = mid;
    else if (c >= run.wcLow + run.cGlyphs) lo = mid + 1;
    else return run.phg[c - run.wcLow];
  }
  return 0;
}

bool PlayString(SURFOBJ* surface, FONTOBJ* font, const DrawOp& op, const engine::StringLayout& layout) {
  STROBJ* text = engine::CreateString(font, op.text, {op.v[0], BaselineOf(font, op.v[1])}, layout);
  BRUSHOBJ foreground{};  // black
  const bool ok = text != nullptr && DrvTextOut(surface, text, font, nullptr, nullptr, nullptr, &foreground, nullptr,
                                                nullptr, kMixCopyPen) == TRUE;
  engine::DeleteString(text);
  return ok;
}

// Text in a resident font: the engine lays the string out with the advances the driver gives for the
// glyphs of its glyph set. The font object lives for this call only, as its metrics belong to the PDEV.
bool PlayDeviceText(SURFOBJ* surface, const DrawOp& op) {
  IFIMETRICS* metrics = nullptr;
  const ULONG index = DeviceFontIndex(surface->dhpdev, op.font.face, &metrics);
  if (index == 0) return false;
  const auto* glyphs =
      static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(surface->dhpdev, 0, index, QFT_GLYPHSET, nullptr));
  if (glyphs == nullptr) return false;
  const FLONG simulations = (op.font.bold ? FO_SIM_BOLD : 0) | (op.font.italic ? FO_SIM_ITALIC : 0);
  FONTOBJ* font = engine::CreateDeviceFont(index, metrics, op.font.height, simulations, kResolution);
  if (font == nullptr) return false;
  engine::StringLayout layout;
  bool widthsOk = true;
  layout.deviceAdvance = [&](HGLYPH character) -> FIX {
    HGLYPH glyph = GlyphOf(glyphs, static_cast<WCHAR>(character));
    USHORT width = 0;
    widthsOk = widthsOk && DrvQueryAdvanceWidths(surface->dhpdev, font, kQueryWidths, &glyph, &width, 1) == TRUE;
    return width;
  };
  const bool ok = PlayString(surface, font, op, layout) && widthsOk;
  engine::DeleteFont(font);
  return ok;
}

}  // namespace

bool PlayTextOp(SURFOBJ* surface, const DrawOp& op) {
  if (op.kind != DrawKind::Text || op.text.empty()) return op.kind == DrawKind::Text;
  if (op.font.device) return PlayDeviceText(surface, op);
  FONTOBJ* font = RealizedFont(op.font);
  return font != nullptr && PlayString(surface, font, op, {});
}

}  // namespace kvt::print
