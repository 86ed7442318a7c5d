// Colours of text and graphics objects (solid colours, patterns, background): the steps chosen per
// object and their application to B, G, R pixels.
#pragma once

#include "platform/win/types.h"

struct ColorParamBlock;

// Steps of one object, applied in the order flat gray, gray LCC, gray inversion, white point and
// gamma, ICC profile 1, LCC, black.
enum TextGraphStep : WORD {
  kStepFlatGray = 0x01,
  kStepLcc = 0x02,
  kStepGrayLcc = 0x04,
  kStepWhitePointGamma = 0x08,
  kStepIccProfile1 = 0x10,
  kStepBlack = 0x20,
};

enum TextGraphKind : int { kTextGraphText = 0, kTextGraphGraphics = 1 };

// What decides the steps of one object.
struct TextGraphCondition {
  DWORD colorMode = 0;      // item 270
  DWORD grayHandling = 0;   // item 455: 0 none, 1 text, 2 graphics, 3 both
  DWORD blackHandling = 0;  // item 454: same values
  int kind = kTextGraphText;
  bool inStamp = false;     // between FF F8 and FF F7 nothing is converted
  bool judgedGray = false;  // the colour judgement found the colours gray (answer 2)
};

WORD _ColorConv_CheckConditionTextGraph(const ColorParamBlock* block, const TextGraphCondition& condition);

enum TextGraphResult : int {
  kTextGraphColour = 1,  // out holds B, G, R triples
  kTextGraphGray = 2,    // out holds one ink byte per pixel (0 = white)
  kTextGraphBadArguments = -1,
  kTextGraphTooLarge = -5,
};
inline constexpr DWORD kTextGraphMaxPixels = 65535;

// Applies `steps` to `pixels` B, G, R triples into out (room for pixels x 3 bytes).
int ColorConv_ConvertTextGraph(const ColorParamBlock* block, WORD steps, int kind, const BYTE* bgr, DWORD pixels,
                               BYTE* out);
