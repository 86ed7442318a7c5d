// A device-independent bitmap found in outside bytes (a resource or the device-description data),
// checked before any part of it is used: header size, width and height, bit count, compression,
// colour count, colour table and pixel rows all inside the record.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <optional>

namespace kvt::preview {

// Pictures larger than this on either side are refused.
inline constexpr LONG kMaxDibSide = 4096;

struct DibView {
  const BITMAPINFOHEADER* header;
  const BITMAPINFO* info;  // header followed by the colour table
  DWORD colorCount;        // entries of the colour table
  const BYTE* bits;        // pixel rows after the table
};

// The view of a bottom-up BI_RGB DIB of 1, 4, 8, 24 or 32 bits per pixel; nothing for any other.
std::optional<DibView> CheckDib(const void* data, std::size_t size);

// True when the DIB goes through the picture's shared palette (256 colours).
bool UsesSharedPalette(const DibView& dib);

}  // namespace kvt::preview
