// The devmode and printer-data items of the text path, read through the item core.
#include "winnt4.0/render/text/text_context.h"

#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

// The fallback is used only when the lookup returns a nonzero status. Bytes are joined low byte
// first, so a two-byte value 58 02 gives 0x0258 = 600, and bytes the lookup leaves alone count as
// zero.
DWORD Item(Pdev* pdev, DWORD id, DWORD fallback) {
  DWORD type = 0, size = 0, area = 0;
  BYTE value[8] = {};
  if (dma_GetValue(id, pdev->devmode, pdev->printerData, &type, &size, value, &area) != 0) return fallback;
  switch (size) {
    case 1:
      return value[0];
    case 2:
      return static_cast<DWORD>(value[0] | value[1] << 8);
    default:
      return static_cast<DWORD>(value[0] | value[1] << 8 | value[2] << 16 | static_cast<DWORD>(value[3]) << 24);
  }
}

// Only the low 16 bits count, read as signed: 1200 stays 1200, while 0 or 0x8000 becomes 600.
LONG Resolution(DWORD value) { return static_cast<SHORT>(value) > 0 ? static_cast<SHORT>(value) : 600; }

}  // namespace

TextSettings ReadTextSettings(Pdev* pdev) {
  TextSettings t{};
  t.trueTypeOption = Item(pdev, 0x0011, 0);
  t.fontType = Item(pdev, 0x0124, 0);
  t.formCreate = Item(pdev, 0x0150, 0);
  t.trueTypeAsBitmap = Item(pdev, 0x0537, 0);
  t.bitmapPointLimit = Item(pdev, 0x015A, 0);
  t.greyText = Item(pdev, 0x051B, 0);
  t.defaultFontId = Item(pdev, 0x0180, 0);
  // The fallback covers a failed lookup, and Resolution covers a stored zero or negative number.
  t.xResolution = Resolution(Item(pdev, 0x0014, 600));
  t.yResolution = Resolution(Item(pdev, 0x0015, 600));
  t.pdlVersion = Item(pdev, 0x200D, 0);
  return t;
}

}  // namespace kvt::render
