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
