/*
 * Reorders four margins between devmode order and storage order, after reading from that devmode
 * the orientation the order depends on.
 */
#include "win_ddm/dma_margin_order.h"

#include "core/devmode/ddm_items.h"
#include "core/usersettings/paper_margin.h"
#include "win_ddm/dma_item_core.h"

BOOL local_PpMgnTranslate(void* devmode, void* printerData, int direction, const LONG source[4], LONG out[4]) {
  DWORD type = 0, size = 0, value = 0;
  if (dma_GetValue(kDdmOrientation, devmode, printerData, &type, &size, &value, nullptr) != DdmOk) return FALSE;
  const int orientation = static_cast<SHORT>(value);
  LONG from[4] = {source[0], source[1], source[2], source[3]};
  // The third argument is the storage-order array and the fourth the devmode-order one, in either
  // direction.
  const int done = direction == kMgnToStorage ? PpMgn_TranslateMargin(direction, orientation, out, from)
                                              : PpMgn_TranslateMargin(direction, orientation, from, out);
  return done == kMgnOk;
}
