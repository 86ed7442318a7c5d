/*
 * Chooses and applies the colour steps of text and graphics objects.
 * _ColorConv_CheckConditionTextGraph turns settings and the gray judgement into a step mask, which
 * ColorConv_ConvertTextGraph runs over the pixels. Both need the same parameter block and kind,
 * because the mask only records that a table exists and the conversion looks it up again.
 */
#include "winnt4.0/spool/colorconv/text_graph.h"

#include <cstring>

#include "winnt4.0/spool/colorconv/color_param.h"

namespace {

// Items 455 and 454 name the kinds they cover: 1 text, 2 graphics, 3 both.
bool Covers(DWORD handling, int kind) {
  const DWORD bit = kind == kTextGraphText ? 1 : 2;
  // Graphics uses bit 2: handling 3 covers it, handling 1 does not.
  return (handling & 3 & bit) != 0;
}

const LccGrayParam* GrayPairOf(const ColorParamBlock* b, int kind) {
  return kind == kTextGraphText ? b->textGrayLcc : b->graphicsGrayLcc;
}

const LccParam* LccOf(const ColorParamBlock* b, int kind) { return kind == kTextGraphText ? b->textLcc : b->graphicsLcc; }

}  // namespace

WORD _ColorConv_CheckConditionTextGraph(const ColorParamBlock* b, const TextGraphCondition& c) {
  if (b == nullptr || c.inStamp) return 0;
  const bool monochrome = c.colorMode == kColorModeMonochrome;
  const bool grayTest = Covers(c.grayHandling, c.kind) && !monochrome;
  const bool black = Covers(c.blackHandling, c.kind);
  WORD steps = 0;
  if (grayTest && c.judgedGray) {
    steps |= kStepFlatGray;
    if (GrayPairOf(b, c.kind) != nullptr) steps |= kStepGrayLcc;
  }
  const bool turnedGray = (steps & kStepFlatGray) != 0;
  // Colour steps are left out once the object turns gray, and in monochrome mode when black covers
  // the kind. Monochrome with black handling 3 therefore yields kStepBlack alone.
  if ((!monochrome && !turnedGray) || (monochrome && !black)) {
    if (LccOf(b, c.kind) != nullptr) steps |= kStepLcc;
    if (b->whitePointGamma != nullptr) steps |= kStepWhitePointGamma;
    if (b->iccProfile1 != nullptr) steps |= kStepIccProfile1;
  }
  if (black) steps |= kStepBlack;
  return steps;
}

int ColorConv_ConvertTextGraph(const ColorParamBlock* b, WORD steps, int kind, const BYTE* bgr, DWORD pixels, BYTE* out) {
  if (b == nullptr || bgr == nullptr || out == nullptr || pixels == 0) return kTextGraphBadArguments;
  if (pixels > kTextGraphMaxPixels) return kTextGraphTooLarge;
  if (steps & kStepFlatGray) {
    cil_ColorToFlatGray(bgr, out, pixels, 1);
    if (steps & kStepGrayLcc) cil_LCC_Conv_sGray(GrayPairOf(b, kind), out, out, pixels);
    // The gray LCC has to run before this inversion, after which 0 means white.
    cil_SGrayToDGray(out, out, pixels, 1);
    // Black on a gray result: any ink becomes full ink.
    if (steps & kStepBlack) {
      // Even an ink value of 1 becomes 255; only 0 stays white.
      for (DWORD i = 0; i < pixels; ++i) out[i] = out[i] == 0 ? 0 : 255;
    }
    return kTextGraphGray;
  }
  // The remaining steps work in place on out, so the pixels are copied first; with an empty mask
  // this copy is the whole result.
  std::memmove(out, bgr, static_cast<size_t>(pixels) * 3);
  if (steps & kStepWhitePointGamma) cil_CST_Conv_sBGR(b->whitePointGamma, out, out, pixels);
  if (steps & kStepIccProfile1) cil_CST_Conv_sBGR(b->iccProfile1, out, out, pixels);
  if (steps & kStepLcc) cil_LCC_Conv_sBGR(LccOf(b, kind), out, out, pixels);
  if (steps & kStepBlack) cil_ColorToBlack(out, out, pixels, 1);
  return kTextGraphColour;
}
