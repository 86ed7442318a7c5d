// Sizes of the text on the page and the choices made from them.
#include "winnt4.0/render/text/text_forms.h"

#include <cmath>
#include <cstdlib>

#include "core/util/capability.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

constexpr LONG kFontStreamMaxPoints = 36;
constexpr LONG kFix16MaxPoints = 40;
constexpr MIX kTextFormsMixCopyPen = 13;
// The bounds are 71.9892 and 72.0108 times 10000, to match the scaling in IsScaledPage.
constexpr double kUnscaledLow = 719892;
constexpr double kUnscaledHigh = 720108;

LONG RoundedLength(FLOATL x, FLOATL y) {
  return static_cast<LONG>(iHipot(std::llround(static_cast<double>(x)), std::llround(static_cast<double>(y))));
}

}  // namespace

// The result is exact: (3, 4) gives 5 and (1, 1) gives 2. The squares need 128 bits because those
// of large 64-bit values would overflow.
LONGLONG iHipot(LONGLONG a, LONGLONG b) {
  a = std::llabs(a);
  b = std::llabs(b);
  if (a == 0) return b;
  if (b == 0) return a;
  const unsigned __int128 square = static_cast<unsigned __int128>(a) * a + static_cast<unsigned __int128>(b) * b;
  // The floating-point root is only a first guess; the two loops below move it to the smallest r
  // whose square reaches the sum.
  auto r = static_cast<LONGLONG>(std::sqrt(static_cast<long double>(square)));
  if (r < (a > b ? a : b)) r = a > b ? a : b;
  while (static_cast<unsigned __int128>(r) * r < square) ++r;
  while (r > 0 && static_cast<unsigned __int128>(r - 1) * (r - 1) >= square) --r;
  return r;
}

// Without metrics or a transform the font's style size stands in for the height. Otherwise, with
// 2048 units per em and eYY of -50/2048, the vector is 800 long in 28.4, which gives 50 pixels; a
// fraction is cut off.
LONG EmHeightPixels(FONTOBJ* font) {
  FD_XFORM m{};
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || !FONTOBJ_bGetXform(font, &m)) return static_cast<LONG>(font->ulStyleSize);
  // The vector (0, units per em) in 28.4, then whole pixels.
  const FLOATL em = static_cast<FLOATL>(ifi->fwdUnitsPerEm) * 16;
  return RoundedLength(em * m.eYX, em * m.eYY) >> 4;
}

LONG GetPointSize(FONTOBJ* font, LONG yResolution) {
  // Whole points, rounded down: 99 pixels at 600 dpi are 11.88 points and give 11. A resolution of
  // zero or less is taken as 600.
  return static_cast<LONG>(static_cast<LONGLONG>(EmHeightPixels(font)) * 72 / (yResolution > 0 ? yResolution : 600));
}

// Points into the live graphics state, so a later matrix change or init_cgs shows through it.
const FLOATOBJ* PageMatrix(const Pdev* pdev) { return pdev->stream.gs.ctm; }

// With a page matrix that scales by 0.12, 100 pixels give 12 points. Taking the smaller axis means
// that a page squeezed in one direction counts as small text.
LONG PhysicalPoints(LONG emPixels, const FLOATOBJ pageMatrix[6]) {
  const double e = emPixels;
  const double across = std::fabs(pageMatrix[0] * e + pageMatrix[2] * e);
  const double down = std::fabs(pageMatrix[1] * e + pageMatrix[3] * e);
  const double points = (across < down ? across : down) + 0.5;
  // A matrix that is not finite or blows the size up past any font gives the largest size.
  return points < 0x7FFFFFFF ? static_cast<LONG>(points) : 0x7FFFFFFF;
}

LONG GetPhysicalPoint(const TextCall& call, FONTOBJ* font) {
  return PhysicalPoints(EmHeightPixels(font), PageMatrix(call.pdev));
}

// At 600 dpi a scale of 0.12 gives 72 and counts as unscaled, while 0.24 gives 144 and counts as
// scaled. The identity matrix left by init_cgs gives 600, so it counts as scaled as well. Both
// axes have to pass.
BOOL IsScaledPage(const FLOATOBJ pageMatrix[6], LONG xResolution, LONG yResolution) {
  const double rx = xResolution, ry = yResolution;
  // A pixel is 72 / resolution points on an unscaled page, within a tolerance of 0.0108.
  const auto unscaled = [](double v) {
    const double scaled = std::floor(std::fabs(v) * 10000);
    return scaled >= kUnscaledLow && scaled <= kUnscaledHigh;
  };
  return unscaled(pageMatrix[0] * rx + pageMatrix[2] * ry) && unscaled(pageMatrix[1] * rx + pageMatrix[3] * ry)
             ? FALSE
             : TRUE;
}

BOOL IsScale(const TextCall& call) {
  return IsScaledPage(PageMatrix(call.pdev), call.settings.xResolution, call.settings.yResolution);
}

// The order of the tests matters: the bitmap setting overrides everything, and a raster font that
// is not TrueType stays a bitmap even where the model can do outlines. Only then do the
// capability, a scaled page or simulated bold force outlines. What is left goes by size: with a
// limit of 12, 12 points stay a bitmap and 13 become an outline.
BOOL IsDrawOutline(const TextCall& call, FONTOBJ* font) {
  if (call.settings.trueTypeAsBitmap != 0) return FALSE;
  if ((font->flFontType & FO_TYPE_RASTER) && !(font->flFontType & FO_TYPE_TRUETYPE)) return FALSE;
  if (qvLib_CheckCapability(call.fonts->model.capabilities, kCapabilityOutlineFonts)) return TRUE;
  if (IsScale(call) || (font->flFontType & FO_SIM_BOLD)) return TRUE;
  return GetPointSize(font, call.settings.yResolution) > static_cast<LONG>(call.settings.bitmapPointLimit & 0xFF);
}

BOOL IsFontStreamPrinter(const TextCall& call, FONTOBJ* font) {
  if (call.settings.formCreate == 1 || call.fonts->model.glyphMemory == 0) return FALSE;
  // Outlines qualify at any size, bitmaps only up to 36 points.
  return IsDrawOutline(call, font) || GetPointSize(font, call.settings.yResolution) <= kFontStreamMaxPoints;
}

// Besides the point limit, the widest glyph must fit the pixel width of 40 points, which at 600
// dpi is 333.
BOOL IsFIX16Outline(const TextCall& call, FONTOBJ* font) {
  const LONGLONG ry = call.settings.yResolution, rx = call.settings.xResolution;
  const LONGLONG points = GetPointSize(font, call.settings.yResolution);
  return points <= kFix16MaxPoints && ry * kFix16MaxPoints / 72 >= ry * points / 72 &&
         rx * kFix16MaxPoints / 72 >= static_cast<LONGLONG>(font->cxMax);
}

// Both point limits are exclusive, so the defaults 7 and 16 allow physical sizes 8 to 15. Bold
// text is ruled out whether the engine simulates it or the font's metrics declare it, and the
// colour must be 0 or none.
BOOL IsTextGrayFlag(const TextCall& call, FONTOBJ* font) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  const bool bold = (font->flFontType & FO_SIM_BOLD) || (ifi != nullptr && (ifi->fsSelection & FM_SEL_BOLD));
  const LONG physical = GetPhysicalPoint(call, font);
  return call.settings.greyText != 0 && (call.mix & 0xFF) == kTextFormsMixCopyPen && !bold &&
         (call.color == 0 || call.color == 0xFFFFFFFFu) &&
         physical > static_cast<LONG>(call.fonts->model.greyLowPoints) &&
         physical < static_cast<LONG>(call.fonts->model.greyHighPoints);
}

stream::KvtOutlineOptions OutlineOptions(const TextCall& call, FONTOBJ* font) {
  stream::KvtOutlineOptions o;
  o.fixed16 = IsFIX16Outline(call, font);
  o.greyAllowed = IsTextGrayFlag(call, font);
  o.greyMinPoints = call.fonts->model.greyMinPoints;
  return o;
}

}  // namespace kvt::render
