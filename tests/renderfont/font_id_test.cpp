/*
 * Checks how ComposeFontId puts the style of a font into its device font id: italic is bit 0x08
 * and the weight class fills bits 4 to 7.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine_font.h"
#include "winnt4.0/render/fontmatch/substitution.h"

namespace kvt::render {
namespace {

// Simulated bold adds 3 to the id's own class: 0x0141 goes from 4 to 7. From 13 the sum 16 would
// carry into the next digit, so it stops at 15.
TEST(DeviceFontId, ItalicBitAndWeightClassFromTheFontAndItsSimulations) {
  struct Case {
    const char* name;
    WORD id;
    FLONG simulations;
    USHORT selection;
    USHORT weight;
    WORD expected;
  };
  const Case cases[] = {
      {"plain", 0x0101, 0, 0, 400, 0x0101},
      {"simulated bold raises the weight class by 3", 0x0141, FO_SIM_BOLD, 0, 400, 0x0171},
      {"simulated bold of class 13 stops at 15", 0x01D1, FO_SIM_BOLD, 0, 400, 0x01F1},
      {"a bold face gives its own class", 0x0101, 0, FM_SEL_BOLD, 700, 0x0171},
      {"simulated italic", 0x0101, FO_SIM_ITALIC, 0, 400, 0x0109},
      {"an italic face", 0x0101, 0, FM_SEL_ITALIC, 400, 0x0109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FONTOBJ font{};
    font.flFontType = FO_TYPE_TRUETYPE | c.simulations;
    IFIMETRICS ifi{};
    ifi.fsSelection = c.selection;
    ifi.usWinWeight = c.weight;
    EXPECT_EQ(ComposeFontId(c.id, &font, &ifi), c.expected);
  }
}

}  // namespace
}  // namespace kvt::render
