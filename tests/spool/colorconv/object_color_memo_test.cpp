// The memo of single-colour conversions answers exactly as the conversion itself would.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "winnt4.0/spool/colorconv/color_param.h"
#include "winnt4.0/spool/colorconv/object_color_memo.h"
#include "winnt4.0/spool/colorconv/text_graph.h"

namespace {

// Text and graphics get different lightness and gray pairs, so that the kind and the
// steps both change the answer.
struct TwoKindBlock {
  TwoKindBlock() {
    cil_Create_LCC_Param_sBGR(&block.lcc[0], 50, 0, 0);
    cil_Create_LCC_Param_sBGR(&block.lcc[1], -40, 20, 0);
    block.textLcc = &block.lcc[0];
    block.graphicsLcc = &block.lcc[1];
    cil_Create_LCC_Param_sGray(&block.grayLcc[0], 30, 0);
    cil_Create_LCC_Param_sGray(&block.grayLcc[1], -30, 10);
    block.textGrayLcc = &block.grayLcc[0];
    block.graphicsGrayLcc = &block.grayLcc[1];
  }
  ColorParamBlock block;
};

// A walk over colours that repeat, collide in the table and change one byte at a time, converted
// under every step set and kind in turn: each answer equals a direct conversion.
TEST(ColorMemo, AnswersAsTheConversion) {
  TwoKindBlock b;
  ColorMemo memo;
  const WORD stepSets[] = {kStepLcc, kStepLcc | kStepBlack, kStepFlatGray, kStepFlatGray | kStepGrayLcc,
                           kStepFlatGray | kStepBlack};
  std::vector<std::array<BYTE, 3>> colours;
  for (int i = 0; i < 600; ++i)
    colours.push_back({static_cast<BYTE>(i * 37), static_cast<BYTE>(i % 7 * 40), static_cast<BYTE>(i / 3)});
  for (int i = 0; i < 256; ++i) colours.push_back({static_cast<BYTE>(i), 0, 0});
  for (int i = 0; i < 256; ++i) colours.push_back({0, 0, static_cast<BYTE>(i)});
  for (int round = 0; round < 2; ++round) {
    for (const auto& colour : colours) {
      for (WORD steps : stepSets) {
        for (int kind : {kTextGraphText, kTextGraphGraphics}) {
          BYTE expected[3] = {};
          BYTE got[3] = {9, 9, 9};
          const int direct = ColorConv_ConvertTextGraph(&b.block, steps, kind, colour.data(), 1, expected);
          ASSERT_EQ(memo.Convert(&b.block, steps, kind, colour.data(), got), direct);
          const int bytes = direct == kTextGraphGray ? 1 : 3;
          for (int k = 0; k < bytes; ++k)
            ASSERT_EQ(got[k], expected[k]) << "steps " << steps << " kind " << kind << " colour " << int{colour[0]}
                                           << "," << int{colour[1]} << "," << int{colour[2]};
        }
      }
    }
  }
}

TEST(ColorMemo, AFailureIsNotKept) {
  ColorMemo memo;
  const BYTE colour[3] = {1, 2, 3};
  BYTE out[3] = {};
  EXPECT_EQ(memo.Convert(nullptr, kStepLcc, kTextGraphText, colour, out), kTextGraphBadArguments);
  TwoKindBlock b;
  EXPECT_EQ(memo.Convert(&b.block, kStepLcc, kTextGraphText, colour, out), kTextGraphColour);
}

}  // namespace
