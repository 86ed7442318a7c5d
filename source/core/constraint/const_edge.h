// Edge translation: margin, staple and punch positions derived from their edge settings under the
// current orientation and pages per sheet.
#pragma once

#include "platform/win/types.h"

struct TransEdgeKey {
  WORD orientation;    // 1 portrait, 2 landscape
  WORD pagesPerSheet;  // 1, 4, 16 (class 1) or 2, 8, 32 (class 2); others match no row
  WORD spare;
  WORD edge;
};

// Margin position from the margin edge (0 gives 0, above 4 fails). 0, or 1 for no match.
WORD TransEdge_TranslateOtherToMargin(const TransEdgeKey& key, WORD* position);
// Staple (target 0x0140) or punch (0x0155) position from its edge code. 0, or 1 for no match or
// another target.
WORD TransEdge_TranslateOtherToPos(WORD target, const TransEdgeKey& key, WORD* position);

#include "core/constraint/const_engine.h"

// Margin (0x010B), staple (0x0140) and punch (0x0155) positions from their edges (0x0145, 0x0146,
// 0x0158) under orientation and pages per sheet. Writes each that differs, or every one when always
// is set, adding what it writes to changed (may be null). 0, or 1 for a failed translation or write
// (earlier writes remain).
WORD cnstDev_UpdateEdgePositions(const ConstContext& ctx, WORD orientation, WORD pagesPerSheet, BOOL always,
                                 ConstChangedList* changed);
// After a change of orientation (0x0007) or pages per sheet (0x0127) to the value under test: every
// position rewritten from the new key. 0, or 1.
WORD const_TransEdge(const ConstContext& ctx, const ConstItemValue& test);
