#include "win_ddm/dma_trans_edge.h"

#include <gtest/gtest.h>

namespace {

TEST(TransEdgeTest, MarginSideToEdge) {
  const WORD expected[9] = {0, 3, 4, 3, 2, 1, 1, 4, 2};
  for (WORD side = 0; side <= 8; ++side) {
    WORD edge = 0xEEEE;
    ASSERT_EQ(TransEdge_TranslateMarginToEdge(side, &edge), 0) << side;
    EXPECT_EQ(edge, expected[side]) << side;
  }
  WORD edge = 0xEEEE;
  EXPECT_EQ(TransEdge_TranslateMarginToEdge(9, &edge), 1);
  EXPECT_EQ(edge, 0xEEEE);
  EXPECT_EQ(TransEdge_TranslateMarginToEdge(1, nullptr), 1);
}

struct PosCase {
  DDMID id;
  WORD orientation;
  WORD layout;
  WORD position;
  BOOL produced;
  WORD edge;
};

TEST(TransEdgeTest, PositionToEdgeFollowsOrientationAndLayout) {
  const PosCase cases[] = {
      {0x0140, 1, 1, 3, TRUE, 0x0101},   // staple row 1, portrait one-up
      {0x0140, 2, 1, 3, TRUE, 0x0303},   // turned page: the opposite edge
      {0x0140, 2, 2, 3, TRUE, 0x0101},   // landscape 2-up reads like portrait
      {0x0140, 1, 16, 3, TRUE, 0x0101},  // 16-up is class 1
      {0x0140, 1, 1, 5, TRUE, 0x0404},   // row 2, portrait class 1
      {0x0140, 1, 8, 5, TRUE, 0x0101},   // row 2, portrait class 2
      {0x0155, 1, 4, 2, TRUE, 0x0101},   // punch row 1
      {0x0155, 2, 1, 2, TRUE, 0x0303},
      {0x0140, 1, 1, 0, TRUE, 0x0000},   // rows 0, 9-11 do not turn
      {0x0140, 2, 3, 9, TRUE, 0x0606},
      {0x0155, 1, 1, 5, TRUE, 0x0606},
      {0x0140, 1, 1, 11, TRUE, 0x0808},
      {0x0155, 1, 1, 6, FALSE, 0},       // no punch row
      {0x0155, 1, 1, 0xFFFF, FALSE, 0},  // the "none" marker matches nothing
      {0x0140, 1, 3, 3, FALSE, 0},       // layout in neither class
      {0x0140, 3, 1, 3, FALSE, 0},       // no such orientation
      {0x0141, 1, 1, 3, FALSE, 0},       // not a position item
  };
  for (const PosCase& c : cases) {
    const TransEdgePosition record{c.orientation, c.layout, c.position};
    WORD edge = 0xEEEE;
    EXPECT_EQ(TransEdge_TranslatePosToEdge(c.id, &record, &edge), c.produced)
        << std::hex << c.id << " position " << c.position;
    EXPECT_EQ(edge, c.produced ? c.edge : 0xEEEE) << std::hex << c.id << " position " << c.position;
  }
}

// Every position row in every orientation and layout class: portrait one-up, landscape 2-up,
// portrait 2-up, landscape one-up. Punch positions exist for rows 0-4 and 9 only.
TEST(TransEdgeTest, EveryPositionRowInEveryOrientation) {
  struct Row {
    WORD staple, punch;
    WORD edges[4];
  } rows[] = {
      {0, 0, {0x0000, 0x0000, 0x0000, 0x0000}},       {3, 2, {0x0101, 0x0101, 0x0303, 0x0303}},
      {5, 3, {0x0404, 0x0404, 0x0101, 0x0101}},       {7, 4, {0x0202, 0x0202, 0x0404, 0x0404}},
      {1, 1, {0x0303, 0x0303, 0x0202, 0x0202}},       {4, 0xFFFF, {0x0104, 0x0104, 0x0103, 0x0103}},
      {2, 0xFFFF, {0x0103, 0x0103, 0x0203, 0x0203}},  {6, 0xFFFF, {0x0204, 0x0204, 0x0104, 0x0104}},
      {8, 0xFFFF, {0x0203, 0x0203, 0x0204, 0x0204}},  {9, 5, {0x0606, 0x0606, 0x0606, 0x0606}},
      {10, 0xFFFF, {0x0707, 0x0707, 0x0707, 0x0707}}, {11, 0xFFFF, {0x0808, 0x0808, 0x0808, 0x0808}},
  };
  const struct {
    WORD orientation, layout;
  } looks[] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}};
  for (const Row& r : rows) {
    for (int i = 0; i < 4; ++i) {
      WORD edge = 0xEEEE;
      const TransEdgePosition staple{looks[i].orientation, looks[i].layout, r.staple};
      ASSERT_EQ(TransEdge_TranslatePosToEdge(0x0140, &staple, &edge), TRUE) << "staple " << r.staple;
      EXPECT_EQ(edge, r.edges[i]) << "staple " << r.staple << " look " << i;
      if (r.punch == 0xFFFF) continue;
      const TransEdgePosition punch{looks[i].orientation, looks[i].layout, r.punch};
      ASSERT_EQ(TransEdge_TranslatePosToEdge(0x0155, &punch, &edge), TRUE) << "punch " << r.punch;
      EXPECT_EQ(edge, r.edges[i]) << "punch " << r.punch << " look " << i;
    }
  }
}

}  // namespace
