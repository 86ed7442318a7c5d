/*
 * Translates margin, staple and punch edge settings into position values for the current
 * orientation and pages per sheet, and writes them to the devmode. Orientation and page class
 * select one column that the margin and turn tables share. const_TransEdge reads both settings,
 * taking the value under test for the changed one, and passes them to cnstDev_UpdateEdgePositions,
 * which translates each edge in turn and stops at the first failure.
 */
#include "core/constraint/const_edge.h"

#include <iterator>

namespace {

constexpr WORD kConstEdgeStaple = 0x0140;
constexpr WORD kConstEdgePunch = 0x0155;
constexpr WORD kNone = 0xFFFF;

// Column of the {orientation, class} key in the tables below; -1 when the key matches no row.
int Column(const TransEdgeKey& key) {
  // Landscape with 8 pages gives (2 - 1) * 2 + 1 = 3. In both tables column 3 equals column 0 and
  // column 2 equals column 1, so moving to the other page class has the same effect as changing
  // the orientation.
  int pageClass = 0;
  switch (key.pagesPerSheet) {
    case 1: case 4: case 16: pageClass = 0; break;
    case 2: case 8: case 32: pageClass = 1; break;
    default: return -1;
  }
  if (key.orientation != 1 && key.orientation != 2) return -1;
  return (key.orientation - 1) * 2 + pageClass;
}

// Margin position by margin edge 1-4; columns portrait 1, portrait 2, landscape 1, landscape 2.
constexpr WORD kMargin[4][4] = {{6, 5, 5, 6}, {8, 4, 4, 8}, {1, 3, 3, 1}, {2, 7, 7, 2}};

struct EdgeCodeRow {
  WORD staple;
  WORD punch;
};
// The index of a row found here, after any turn, selects the row in kConstEdgePositions, so both
// tables must keep the same length and order.
constexpr EdgeCodeRow kEdgeCodes[] = {
    {0x0000, 0x0000}, {0x0101, 0x0101}, {0x0202, 0x0202}, {0x0303, 0x0303}, {0x0404, 0x0404}, {0x0103, kNone},
    {0x0104, kNone},  {0x0204, kNone},  {0x0203, kNone},  {0x0606, 0x0606}, {0x0707, kNone},  {0x0808, kNone},
};

// Index 1-8 turned by orientation and class.
constexpr WORD kTurn[8][4] = {{1, 2, 2, 1}, {3, 4, 4, 3}, {4, 1, 1, 4}, {2, 3, 3, 2},
                              {6, 5, 5, 6}, {5, 7, 7, 5}, {7, 8, 8, 7}, {8, 6, 6, 8}};

constexpr EdgeCodeRow kConstEdgePositions[] = {
    {0, 0}, {3, 2}, {5, 3}, {7, 4}, {1, 1}, {4, kNone}, {2, kNone}, {6, kNone}, {8, kNone}, {9, 5}, {10, kNone}, {11, kNone},
};

}  // namespace

WORD TransEdge_TranslateOtherToMargin(const TransEdgeKey& key, WORD* position) {
  if (position == nullptr) return 1;
  const int column = Column(key);
  // Edge 2 in landscape with 1 page reads kMargin[1][2], which is 4.
  if (column < 0 || key.edge > 4) return 1;
  *position = key.edge == 0 ? 0 : kMargin[key.edge - 1][column];
  return 0;
}

WORD TransEdge_TranslateOtherToPos(WORD target, const TransEdgeKey& key, WORD* position) {
  if (position == nullptr || (target != kConstEdgeStaple && target != kConstEdgePunch)) return 1;
  const int column = Column(key);
  if (column < 0) return 1;
  const bool staple = target == kConstEdgeStaple;
  size_t index = std::size(kEdgeCodes);
  for (size_t i = 0; i < std::size(kEdgeCodes); ++i) {
    if ((staple ? kEdgeCodes[i].staple : kEdgeCodes[i].punch) == key.edge) {
      index = i;
      break;
    }
  }
  if (index == std::size(kEdgeCodes)) return 1;
  // Rows 0 and 9 to 11 stay as they are under any orientation. Rows 1 to 4 turn among themselves,
  // as do 5 to 8. Staple code 0x0202 is row 2: portrait with 1 page turns it to row 3, position 7,
  // and landscape with 1 page to row 4, position 1.
  if (index >= 1 && index <= 8) index = kTurn[index - 1][column];
  const WORD value = staple ? kConstEdgePositions[index].staple : kConstEdgePositions[index].punch;
  // A row may have a staple position but no punch position.
  if (value == kNone) return 1;
  *position = value;
  return 0;
}

namespace {

constexpr DDMID kConstEdgeOrientation = 0x0007;
constexpr DDMID kConstEdgePagesPerSheet = 0x0127;

struct EdgeRow {
  DDMID edge;
  DDMID position;
};
// Pairs each edge item with the position item derived from it, in the order they are written.
constexpr EdgeRow kEdgeRows[] = {{0x0145, 0x010B}, {0x0146, kConstEdgeStaple}, {0x0158, kConstEdgePunch}};

}  // namespace

WORD cnstDev_UpdateEdgePositions(const ConstContext& ctx, WORD orientation, WORD pagesPerSheet, BOOL always,
                                 ConstChangedList* changed) {
  for (const EdgeRow& row : kEdgeRows) {
    LONGLONG edge = 0, stored = 0;
    if (!cnstUtil_ReadNumber(ctx, nullptr, row.edge, &edge) || !cnstUtil_ReadNumber(ctx, nullptr, row.position, &stored)) {
      return 1;
    }
    const TransEdgeKey key{orientation, pagesPerSheet, 0, static_cast<WORD>(edge)};
    WORD position = 0;
    const WORD translated = row.position == 0x010B ? TransEdge_TranslateOtherToMargin(key, &position)
                                                   : TransEdge_TranslateOtherToPos(row.position, key, &position);
    if (translated != 0) return 1;
    // With always unset, a position that already matches is neither written nor reported in
    // changed.
    if (!always && stored == position) continue;
    if (cnstUtil_SetDevmodeValue(ctx, row.position, ConstScalar{DdmTypeU16, position, nullptr}) != kConstOk) return 1;
    if (changed != nullptr && cnstUtil_Add(*changed, row.position) != kConstOk) return 1;
  }
  return 0;
}

WORD const_TransEdge(const ConstContext& ctx, const ConstItemValue& test) {
  // Other items fail instead of being ignored, so the caller must limit this call to the two
  // items, as the 0x80 check-type bit does.
  if (test.id != kConstEdgeOrientation && test.id != kConstEdgePagesPerSheet) return 1;
  LONGLONG orientation = 0, pages = 0;
  if (!cnstUtil_ReadNumber(ctx, &test, kConstEdgeOrientation, &orientation) || !cnstUtil_ReadNumber(ctx, &test, kConstEdgePagesPerSheet, &pages)) {
    return 1;
  }
  // Every position is rewritten even if equal, and with a null list the caller does not learn
  // which ones were.
  return cnstDev_UpdateEdgePositions(ctx, static_cast<WORD>(orientation), static_cast<WORD>(pages), TRUE, nullptr);
}
