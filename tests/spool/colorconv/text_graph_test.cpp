// Steps and results for text and graphics colours.
#include <gtest/gtest.h>

#include <vector>

#include "winnt4.0/spool/colorconv/color_param.h"
#include "winnt4.0/spool/colorconv/text_graph.h"

namespace {

// A block with a text LCC that lightens (so that the step shows) and nothing else.
struct LccBlock {
  LccBlock() {
    cil_Create_LCC_Param_sBGR(&block.lcc[0], 50, 0, 0);
    block.textLcc = block.graphicsLcc = &block.lcc[0];
  }
  ColorParamBlock block;
};

TEST(TextGraph, StepsPerCondition) {
  LccBlock b;
  struct Case {
    const char* what;
    TextGraphCondition c;
    WORD steps;
  };
  // The labels show the order of the fields: monochrome, gray handling, black handling, kind,
  // inside a stamp, colour is gray. A stamp overrides everything and gives no steps. Monochrome
  // ignores gray handling, and with black it drops the LCC, whereas a colour job keeps kStepLcc
  // beside kStepBlack.
  const Case cases[] = {
      {"colour text, nothing asked", {0, 0, 0, kTextGraphText, false, false}, kStepLcc},
      {"gray handling for gray text", {0, 1, 0, kTextGraphText, false, true}, kStepFlatGray},
      {"gray handling, colour not gray", {0, 1, 0, kTextGraphText, false, false}, kStepLcc},
      {"gray handling covers text only", {0, 1, 0, kTextGraphGraphics, false, true}, kStepLcc},
      {"black for both kinds", {0, 0, 3, kTextGraphGraphics, false, false}, kStepLcc | kStepBlack},
      {"monochrome without black", {1, 3, 0, kTextGraphText, false, true}, kStepLcc},
      {"monochrome with black", {1, 0, 1, kTextGraphText, false, false}, kStepBlack},
      {"inside a stamp", {0, 3, 3, kTextGraphText, true, true}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(_ColorConv_CheckConditionTextGraph(&b.block, c.c), c.steps) << c.what;
}

TEST(TextGraph, GrayTextBecomesInkAndBlackKeepsWhite) {
  LccBlock b;
  const BYTE gray[3] = {80, 80, 80};
  BYTE out[6] = {};
  EXPECT_EQ(ColorConv_ConvertTextGraph(&b.block, kStepFlatGray, kTextGraphText, gray, 1, out), kTextGraphGray);
  // Gray output counts ink, not light: 255 - 80 = 175.
  EXPECT_EQ(out[0], 175);
  EXPECT_EQ(ColorConv_ConvertTextGraph(&b.block, kStepFlatGray | kStepBlack, kTextGraphText, gray, 1, out), kTextGraphGray);
  // With the black step the same gray becomes full ink.
  EXPECT_EQ(out[0], 255);

  const BYTE colours[6] = {10, 20, 30, 255, 255, 255};
  EXPECT_EQ(ColorConv_ConvertTextGraph(&b.block, kStepBlack, kTextGraphGraphics, colours, 2, out), kTextGraphColour);
  // Here the output is still colour, where black is 0, so the first pixel turns to zeros; pure
  // white is left alone, or the paper would be printed black.
  EXPECT_EQ(std::vector<BYTE>(out, out + 6), (std::vector<BYTE>{0, 0, 0, 255, 255, 255}));

  EXPECT_EQ(ColorConv_ConvertTextGraph(&b.block, kStepLcc, kTextGraphText, colours, 1, out), kTextGraphColour);
  EXPECT_GT(out[0], 10);  // lightened

  // One pixel over the limit, with buffers that really have this size, so that the refusal comes
  // from the count alone.
  std::vector<BYTE> big(3 * (kTextGraphMaxPixels + 1));
  std::vector<BYTE> bigOut(big.size());
  EXPECT_EQ(ColorConv_ConvertTextGraph(&b.block, 0, kTextGraphText, big.data(), kTextGraphMaxPixels + 1, bigOut.data()),
            kTextGraphTooLarge);
  // The block is required even when no step is asked for.
  EXPECT_EQ(ColorConv_ConvertTextGraph(nullptr, 0, kTextGraphText, colours, 1, out), kTextGraphBadArguments);
}

}  // namespace
