/*
 * Translates margin sides and staple or punch positions into edge codes by table lookup. A
 * position is first matched to a row of wTblTransPos; the edge comes from the same row of
 * wTblTransEdge, or for rows 1-8 from the row that kOrientTables gives for the page's orientation
 * and layout class. Column 0 serves staples and column 1 punches in both edge tables, so their
 * rows must stay aligned.
 */
#include "win_ddm/dma_trans_edge.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr WORD kNone = 0xFFFF;
constexpr DDMID kDmaTransEdgeStaplePosition = 0x0140;
constexpr DDMID kDmaTransEdgePunchPosition = 0x0155;

// {staple position code, punch position code}; the row number picks the edge below.
constexpr WORD wTblTransPos[12][2] = {{0, 0}, {3, 2},     {5, 3},     {7, 4},  {1, 1},   {4, kNone},
                                      {2, kNone}, {6, kNone}, {8, kNone}, {9, 5}, {10, kNone}, {11, kNone}};

// {staple edge, punch edge}.
constexpr WORD wTblTransEdge[12][2] = {{0x0000, 0x0000}, {0x0101, 0x0101}, {0x0202, 0x0202}, {0x0303, 0x0303},
                                       {0x0404, 0x0404}, {0x0103, kNone},  {0x0104, kNone},  {0x0204, kNone},
                                       {0x0203, kNone},  {0x0606, 0x0606}, {0x0707, kNone},  {0x0808, kNone}};

// Rows 1-8 turn with the page: {orientation, layout class, edge row}, first match wins.
struct OrientRow {
  WORD orientation;
  WORD layoutClass;
  WORD edgeRow;
};
// Indexed by position row minus 1. Staple position 3 is row 1: in portrait with layout 1 it keeps
// row 1, edge 0x0101; in landscape it moves to row 3, edge 0x0303. Rows 1-4 lead only to rows 1-4,
// so a punch position never ends on a kNone edge.
constexpr OrientRow kOrientTables[8][4] = {
    {{1, 1, 1}, {2, 2, 1}, {1, 2, 3}, {2, 1, 3}}, {{1, 1, 4}, {2, 2, 4}, {1, 2, 1}, {2, 1, 1}},
    {{1, 1, 2}, {2, 2, 2}, {1, 2, 4}, {2, 1, 4}}, {{1, 1, 3}, {2, 2, 3}, {1, 2, 2}, {2, 1, 2}},
    {{1, 1, 6}, {2, 2, 6}, {1, 2, 5}, {2, 1, 5}}, {{1, 1, 5}, {2, 2, 5}, {1, 2, 8}, {2, 1, 8}},
    {{1, 1, 7}, {2, 2, 7}, {1, 2, 6}, {2, 1, 6}}, {{1, 1, 8}, {2, 2, 8}, {1, 2, 7}, {2, 1, 7}},
};

// Class 1: one-up or layouts read like it (1, 4, 16 pages); class 2: the turned ones (2, 8, 32).
WORD LayoutClass(WORD layout) {
  switch (layout) {
    case 1:
    case 4:
    case 16:
      return 1;
    case 2:
    case 8:
    case 32:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// Here 0 means success, unlike the BOOL of TransEdge_TranslatePosToEdge.
int TransEdge_TranslateMarginToEdge(WORD side, WORD* edge) {
  static constexpr WORD kEdgeOfSide[9] = {0, 3, 4, 3, 2, 1, 1, 4, 2};
  if (edge == nullptr || side > 8) return 1;
  *edge = kEdgeOfSide[side];
  return 0;
}

BOOL TransEdge_TranslatePosToEdge(DDMID id, const TransEdgePosition* record, WORD* edge) {
  if (record == nullptr || edge == nullptr) return FALSE;
  size_t column;
  if (id == kDmaTransEdgeStaplePosition) {
    column = 0;
  } else if (id == kDmaTransEdgePunchPosition) {
    column = 1;
  } else {
    return FALSE;
  }
  for (size_t row = 0; row < std::size(wTblTransPos); ++row) {
    // The kNone test comes first so that a position of 0xFFFF cannot match an empty cell.
    if (wTblTransPos[row][column] == kNone || wTblTransPos[row][column] != record->position) continue;
    // Row 0 and rows 9-11 have the same edge whatever the orientation and layout, which are not
    // even checked.
    if (row == 0 || row >= 9) {
      *edge = wTblTransEdge[row][column];
      return TRUE;
    }
    const WORD layoutClass = LayoutClass(record->layout);
    for (const OrientRow& o : kOrientTables[row - 1]) {
      if (o.orientation == record->orientation && o.layoutClass == layoutClass) {
        *edge = wTblTransEdge[o.edgeRow][column];
        return TRUE;
      }
    }
    // A position occurs once per column, so no later row could match. Layout class 0 ends here, as
    // no orientation row carries it.
    return FALSE;
  }
  return FALSE;
}
