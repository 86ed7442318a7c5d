/*
 * Checks two look-ups that turn preview settings into a bitmap resource number, one for the
 * graphics picture and one for the margin icons. Each row pairs settings with the expected Choice,
 * which holds either the number or a BmpResult, so hits and refusals share one column. No bitmap
 * is loaded or drawn here.
 */
#include "graphics_picture.h"
#include "margin_icon.h"

#include <gtest/gtest.h>

namespace {

using kvt::preview::BmpResult;
using kvt::preview::GraphicsSettings;
using kvt::preview::MarginIconSettings;
using Choice = std::variant<WORD, BmpResult>;
constexpr Choice kNone = BmpResult::kDrawFailed;

TEST(GraphicsPicture, SettingsChooseTheBitmap) {
  struct Row {
    GraphicsSettings settings;
    Choice expected;
  };
  // Two rows differ only in their flags: {0, 0, 0, 1} gives 896 with the first flag set and
  // nothing with the second alone. First values 4 and -1 are refused even with both flags set.
  const Row rows[] = {
      {{1, 513, 0, 0, false, false}, WORD{901}},
      {{1, 1288, 0, 0, false, false}, WORD{902}},
      {{1, 2, 0, 0, false, false}, kNone},
      {{2, 257, 8, 2, false, false}, WORD{922}},
      {{2, 1032, 6, 2, false, false}, WORD{930}},
      {{2, 264, 0, 2, false, false}, kNone},  // no colour row for 264
      {{2, 1, 3, 2, false, false}, kNone},    // no column 3
      {{2, 0, 0, 4, false, false}, WORD{917}},
      {{2, 0, 0, 5, false, false}, kNone},
      {{0, 0, 0, 1, true, false}, WORD{896}},  // automatic without a colour choice
      {{3, 0, 0, 1, true, true}, WORD{895}},
      {{0, 0, 0, 1, false, true}, kNone},      // no choices offered
      {{0, 264, 9, 2, true, false}, WORD{1015}},
      {{0, 513, 1, 2, true, true}, kNone},     // empty cell
      {{0, 776, 3, 2, true, true}, WORD{1332}},
      {{0, 1032, 2, 2, true, true}, WORD{948}},
      {{4, 1, 0, 1, true, true}, kNone},
      {{-1, 1, 0, 1, true, true}, kNone},
  };
  for (const Row& row : rows) {
    const GraphicsSettings& s = row.settings;
    SCOPED_TRACE(::testing::Message() << s.colorMode << "/" << s.halftone << "/" << s.item186 << "/" << s.item125);
    // Variant equality compares the held alternative before the value, so a WORD cannot pass for a
    // BmpResult of the same number.
    EXPECT_EQ(kvt::preview::GraphicsPictureId(s), row.expected);
  }
}

TEST(MarginIcons, SettingsChooseTheIcon) {
  struct Row {
    int control;
    MarginIconSettings settings;
    Choice expected;
  };
  // The rotation 0x103 counts as 3, its low byte. Edge 8 is accepted, while 9 and -1 are refused.
  // Control 1200 is refused with the same zero settings that 1531 and 1508 accept.
  const Row rows[] = {
      {1199, {0, 1, 0, 0}, WORD{359}},     {1199, {2, 1, 0, 0}, WORD{999}},
      {1199, {1, 7, 0, 0}, WORD{360}},     {1199, {0x103, 8, 0, 0}, WORD{996}},  // low byte of the rotation
      {1205, {1, 6, 0, 0}, WORD{371}},     {1205, {2, 6, 0, 0}, WORD{367}},
      {1205, {3, 0, 0, 0}, WORD{363}},     {1199, {0, 9, 0, 0}, BmpResult::kBadArgument},
      {1205, {0, -1, 0, 0}, BmpResult::kBadArgument},
      {1531, {0, 0, 1, 1}, WORD{802}},     {1531, {0, 0, 1, 0}, WORD{808}},
      {1531, {0, 0, 0, 5}, WORD{801}},     {1531, {0, 0, 0, 0}, WORD{807}},
      {1508, {0, 0, 1, 1}, WORD{803}},     {1508, {0, 0, 1, 0}, WORD{804}},
      {1508, {0, 0, 0, 1}, WORD{805}},     {1508, {0, 0, 0, 0}, WORD{806}},
      {1200, {0, 0, 0, 0}, BmpResult::kBadArgument},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.control << " " << row.settings.rotation << "/" << row.settings.marginEdge);
    EXPECT_EQ(kvt::preview::MarginIconId(row.control, row.settings), row.expected);
  }
}

}  // namespace
