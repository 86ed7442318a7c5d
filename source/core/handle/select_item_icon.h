// Icons and palettes of select items: a device-description picture (a DIB whose height holds the
// colour image and its AND mask, one above the other) made into an icon on the display.
#pragma once

#include "platform/gdi/gdi_bitmap.h"
#include "platform/win/types.h"

// Size of the DIB's colour table: the stated count, else 2, 16 or 256 by depth; 0 for deeper images.
DWORD cdmDIBNumColors(const BITMAPINFOHEADER* header);
// A logical palette (version 0x300) of the DIB's colour table; null without a table or when the
// table does not fit in the size bytes of the DIB.
HPALETTE cdmDIBCreatePalette(const BYTE* dib, DWORD size);
// The icon of the DIB (size bytes), with the palette realized for it when the DIB has 8 bits per
// pixel (else a null palette). 1, or 0 with nothing made for a DIB that does not hold its image.
BOOL cdmCreateSelectItemIcon(HINSTANCE resource, const BYTE* dib, DWORD size, HICON* icon, HPALETTE* palette);
