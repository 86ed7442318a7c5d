// Device-independent bitmaps as callers hand them in: the header checked, the colour table and the
// pixel rows read as colours.
#pragma once

#include "platform/gdi/gdi_objects.h"

#include <optional>
#include <vector>

namespace kvt::gdi {

struct DibView {
  const BITMAPINFO* info = nullptr;
  LONG width = 0;
  LONG height = 0;  // rows, whatever the direction
  bool topDown = false;
  WORD bitCount = 0;
  UINT usage = DIB_RGB_COLORS;
  size_t stride = 0;
  DWORD tableCount = 0;
};

// The DIB's shape, or nullopt for a header it cannot take (bit counts 1, 4, 8, 16, 24, 32; BI_RGB).
std::optional<DibView> ViewDib(const BITMAPINFO* info, UINT usage);
// The colour (0x00RRGGBB) of table entry i; DIB_PAL_COLORS entries index the given palette.
DWORD DibTableColor(const DibView& dib, const Palette* palette, DWORD i);
// The whole colour table as colours (empty above 8 bits).
std::vector<DWORD> DibColors(const DibView& dib, const Palette* palette);
// Row y of the picture (0 = top row) as colours, the table from DibColors.
void ReadDibRow(const DibView& dib, const void* bits, LONG y, const std::vector<DWORD>& colors, DWORD* out);

}  // namespace kvt::gdi
