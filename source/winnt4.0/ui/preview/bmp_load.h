// Bitmaps of a picture from the resource module or from device-description images. 256-colour
// bitmaps go through the picture's shared palette, made from the first of them.
#pragma once

#include "bmp_result.h"
#include "dib_view.h"
#include "ui_layer.h"

namespace kvt::preview {

// The logical palette of the DIB's colour table; null when it has none.
HPALETTE CreateDIBPalette(const DibView& dib);

// A bitmap compatible with the window's device context holding the DIB's pixels, converted through
// the palette; null on any failure.
HBITMAP ConvertDIBToDDB(HWND window, const DibView& dib, HPALETTE palette);

// The RT_BITMAP resource with the ID; 5 when it is missing or its DIB is damaged.
BmpResult bmp_LoadBitmap(HMODULE module, HWND window, WORD bitmapId, UiPalette& palette, HBITMAP* bitmap);

// A bitmap of a DIB held in outside bytes; a damaged DIB gives 5 and no bitmap.
BmpResult bmp_CreateDIBitmap(HWND window, const void* dib, std::size_t size, UiPalette& palette,
                             HBITMAP* bitmap);

}  // namespace kvt::preview
