// Edge translations applied when a margin side or a staple or punch position is written: the edge of
// the sheet that the finishing lands on, as the device wants it.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// What a position translation needs: the devmode's orientation, its N-up layout (item 0x0127) and the
// new position.
struct TransEdgePosition {
  WORD orientation;  // 1 portrait, 2 landscape
  WORD layout;
  WORD position;
};

// 0 with the edge of a margin side (0-8); 1 for a side above 8 or a null out-argument.
int TransEdge_TranslateMarginToEdge(WORD side, WORD* edge);

// Writes the edge of a staple (item 0x0140) or punch (item 0x0155) position; returns FALSE and leaves
// the edge unwritten for another item, a position without a row, or a layout or orientation that
// has no edge for it.
BOOL TransEdge_TranslatePosToEdge(DDMID id, const TransEdgePosition* record, WORD* edge);
