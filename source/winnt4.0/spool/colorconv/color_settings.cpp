/*
 * Turns the job's settings into the mask of conversions to prepare. Lightness, chroma and contrast
 * come either from a table walked kind by kind or from one shared set, and correction then picks
 * white point and gamma or the ICC profiles, so those two never appear together.
 */
#include "winnt4.0/spool/colorconv/color_settings.h"

#include "winnt4.0/spool/pixel/color/cst_param.h"

namespace {

// One object kind adjusted on its own: its item-273 bit, its values, its LCC bit and, for text and
// graphics, its gray LCC bit with the item that asks for it.
struct KindRule {
  DWORD kindBit;
  LccValues ColorSettings::*values;
  WORD lccBit;
  WORD grayBit;
  DWORD ColorSettings::*grayItem;
};

constexpr KindRule kKindRules[] = {
    {kKindText, &ColorSettings::text, kConvTextLcc, kConvTextGrayLcc, &ColorSettings::grayText},
    {kKindGraphics, &ColorSettings::graphics, kConvGraphicsLcc, kConvGraphicsGrayLcc, &ColorSettings::grayGraphics},
    {kKindImages, &ColorSettings::image, kConvImageLcc, 0, nullptr},
};

}  // namespace

WORD _ColorConv_CheckConditionCreateParam(const ColorSettings& s) {
  WORD bits = 0;
  const bool colour = s.colorMode != kColorModeMonochrome;
  if (s.adjustPerKind == 1) {
    for (const KindRule& rule : kKindRules) {
      // A kind whose three values are all 0 gets no bit, and its gray bit is dropped with it.
      if ((s.adjustedKinds & rule.kindBit) == 0 || !(s.*(rule.values)).Any()) continue;
      bits |= rule.lccBit;
      if (rule.grayItem != nullptr && colour && s.*(rule.grayItem) == 1) bits |= rule.grayBit;
    }
  } else if ((s.adjustedKinds & (kKindText | kKindGraphics | kKindImages)) != 0 && s.all.Any()) {
    bits |= kConvAllLcc;
    if (colour && (s.grayText == 1 || s.grayGraphics == 1)) bits |= kConvAllGrayLcc;
  }
  LONG whitePoint = 0, gamma = 0;
  // The two results are thrown away; here it only matters whether the indexes resolve.
  if (s.correction == 1 && cil_WpGmOfIndexes(s.whitePointIndex, s.gammaIndex, &whitePoint, &gamma)) {
    bits |= kConvWhitePointGamma;
  }
  if (s.correction == 2) {
    if (s.useProfile1 == 1 && !s.profile1.empty()) bits |= kConvIccProfile1;
    // With sameProfile 1 the second profile needs only profile1 to be named; a value other than 0
    // or 1 leaves it out.
    const bool profile2Named = s.sameProfile == 1 ? !s.profile1.empty() : (s.sameProfile == 0 && !s.profile2.empty());
    if (s.useProfile2 == 1 && profile2Named) bits |= kConvIccProfile2;
  }
  if (s.libraryMode != 0) bits |= kConvColorLibrary;
  return bits;
}
