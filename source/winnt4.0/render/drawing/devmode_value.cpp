/*
 * Fetches one item's raw bytes from the PDEV's settings and widens them to a DWORD.
 */
#include "winnt4.0/render/drawing/devmode_value.h"

#include <cstring>

#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

DWORD DevmodeNumber(Pdev* pdev, DWORD item) {
  DWORD type = 0, size = 0, area = 0;
  BYTE value[8] = {};
  if (dma_GetValue(item, pdev->devmode, pdev->printerData, &type, &size, value, &area) != 0 || size > 4) return 0;
  // Zeroed first because a 2-byte item fills only the low half: bytes 58 02 give 600.
  DWORD number = 0;
  std::memcpy(&number, value, size);
  return number;
}

}  // namespace kvt::render
