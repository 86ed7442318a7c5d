/*
 * Checks by tables how orientation, pages per sheet and a chosen edge become a margin, staple or
 * punch position; a result of 1 means that the combination has none.
 */
#include "core/constraint/const_edge.h"

#include <gtest/gtest.h>

namespace {

TEST(TransEdge, MarginPositionByOrientationAndPagesPerSheet) {
  struct Case {
    WORD orientation, pages, edge;
    WORD result, position;
  } cases[] = {{1, 2, 1, 0, 5}, {2, 2, 1, 0, 6}, {1, 4, 3, 0, 1}, {2, 16, 4, 0, 7},
               {1, 1, 0, 0, 0}, {1, 1, 5, 1, 0}, {1, 6, 1, 1, 0}};
  // Edge 0 is valid and gives position 0, while edge 5 or six pages per sheet is refused.
  for (const Case& c : cases) {
    WORD position = 0;
    EXPECT_EQ(TransEdge_TranslateOtherToMargin(TransEdgeKey{c.orientation, c.pages, 0, c.edge}, &position), c.result)
        << c.orientation << "/" << c.pages << "/" << c.edge;
    if (c.result == 0) {
      EXPECT_EQ(position, c.position);
    }
  }
}

TEST(TransEdge, StapleAndPunchPositions) {
  struct Case {
    WORD target, orientation, pages, edge;
    WORD result, position;
  } cases[] = {
      {0x0140, 2, 1, 0x0103, 0, 4},  // index 5 stays 5 in landscape, class 1
      {0x0155, 2, 1, 0x0103, 1, 0},  // no punch edge
      {0x0140, 1, 1, 0x0101, 0, 3},  {0x0140, 1, 2, 0x0101, 0, 5}, {0x0155, 2, 2, 0x0202, 0, 4},
      {0x0155, 1, 1, 0x0606, 0, 5},  {0x0140, 1, 1, 0x0808, 0, 11}, {0x0140, 1, 6, 0x0101, 1, 0},
      {0x0140, 1, 1, 0x0505, 1, 0},  {0x010B, 1, 1, 0x0101, 1, 0},
  };
  // The target selects the mapping: edge 0x0103 in landscape is staple position 4 but has no punch
  // position. The margin item 0x010B is refused here, as it has its own function.
  for (const Case& c : cases) {
    WORD position = 0;
    EXPECT_EQ(TransEdge_TranslateOtherToPos(c.target, TransEdgeKey{c.orientation, c.pages, 0, c.edge}, &position),
              c.result)
        << std::hex << c.target << " " << c.edge;
    if (c.result == 0) {
      EXPECT_EQ(position, c.position) << std::hex << c.edge;
    }
  }
}

}  // namespace
