// Parsed views of picture resources: the directory of an icon group (RT_GROUP_ICON) and the
// device-independent bitmap inside an RT_BITMAP or RT_ICON resource. The views point into the
// resource's bytes; every size is checked against them.
#pragma once

#include "platform/win/types.h"

#include <vector>

namespace kvt::res {

// One image of an icon group; id names its RT_ICON resource.
struct GroupIconEntry {
  BYTE width = 0;   // 0 stands for 256
  BYTE height = 0;
  BYTE colorCount = 0;
  WORD planes = 0;
  WORD bitCount = 0;
  DWORD bytesInResource = 0;
  WORD id = 0;
};

// Parses an icon group directory (type 1); false when damaged, empty or not an icon group.
bool ParseGroupIcon(const void* data, size_t size, std::vector<GroupIconEntry>& entries);

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

struct DibView {
  LONG width = 0;
  LONG height = 0;  // of the picture (an icon's doubled height is halved); positive
  bool topDown = false;
  WORD bitCount = 0;
  DWORD compression = BI_RGB;
  DWORD colorMasks[3] = {0, 0, 0};  // BI_BITFIELDS
  const BYTE* colorTable = nullptr;  // RGBQUAD entries
  DWORD colorCount = 0;
  const BYTE* bits = nullptr;
  size_t bitsSize = 0;
  size_t stride = 0;                 // bytes per row of uncompressed bits
  const BYTE* andMask = nullptr;     // icons: 1 bit per pixel, rows of 4-byte multiples
  size_t andMaskSize = 0;
  bool png = false;                  // icons may hold a PNG file instead; bits/bitsSize cover it
};

// Parses a packed DIB (BITMAPINFOHEADER or a later header, colour table, bits). An icon image holds
// the picture and its mask one above the other, or a PNG file.
bool ParseDib(const void* data, size_t size, bool iconImage, DibView& dib);

}  // namespace kvt::res
