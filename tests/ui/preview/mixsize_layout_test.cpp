/*
 * Turns mixed-size settings into a search key, the key into one row index per table, and the
 * indexes into a list of bitmap rows. An index of kNoRow stands for a table that adds nothing to
 * the picture.
 */
#include "mixsize_layout.h"

#include <gtest/gtest.h>

namespace {

using kvt::preview::kNoRow;
using kvt::preview::MixSettings;

TEST(MixsizeLayout, SettingsToIndexes) {
  struct Row {
    const char* what;
    MixSettings settings;
    std::int16_t paper, size, white, staple, punch;
  };
  // The size index is built digit by digit, each step multiplying by the next base. A3 portrait
  // runs 1, 4, 9, 18, 36 and ends at 144; A3 landscape runs 1, 4, 9, 18, 37 and ends at 37 * 4 + 2
  // = 150.
  const Row rows[] = {
      // Legal: no size pictures; paper, staple and punch from the large-paper half.
      {"legal", {1, 1, 5, 1, 1, 0, 0, 0}, 3, kNoRow, kNoRow, 10, 13},
      {"punch off with holes", {1, 1, 9, 0, 0, 0, 0, 1}, 0, 0, kNoRow, 0, 0},
      {"A3 portrait mixed", {1, 1, 8, 0, 0, 0, 1, 0}, 7, ((((1 * 4 + 0) * 2 + 1) * 2 + 0) * 2 + 0) * 4, kNoRow, 9, 12},
      {"A3 landscape mixed", {2, 1, 8, 2, 1, 0x102, 1, 2}, 6, ((((1 * 4 + 0) * 2 + 1) * 2 + 0) * 2 + 1) * 4 + 2, 0, 8,
       10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto index = kvt::preview::mix_GetSearchIndex(kvt::preview::mix_GetSearchKey(row.settings));
    EXPECT_EQ(index.paper, row.paper);
    EXPECT_EQ(index.size, row.size);
    EXPECT_EQ(index.white, row.white);
    EXPECT_EQ(index.staple, row.staple);
    EXPECT_EQ(index.punch, row.punch);
  }
}

TEST(MixsizeLayout, NoRowIndexesAddNothing) {
  const auto legal = kvt::preview::mix_MakeLayerLayoutMix(
      kvt::preview::mix_GetSearchIndex(kvt::preview::mix_GetSearchKey({1, 1, 5, 1, 1, 0, 0, 0})));
  // Size and white are kNoRow for these settings and leave no gap in the list.
  EXPECT_EQ(legal.size(), 4u);  // two papers, staple, punch
  const auto a3 = kvt::preview::mix_MakeLayerLayoutMix(
      kvt::preview::mix_GetSearchIndex(kvt::preview::mix_GetSearchKey({2, 1, 8, 2, 1, 0, 1, 2})));
  // With size and white rows present the list grows to eight, and its order matters because the
  // next check goes by position.
  EXPECT_EQ(a3.size(), 8u);
  EXPECT_EQ(a3[5].bitmapId, 7705u);
}

}  // namespace
