// The base units that turn dialog units into pixels. They come from the dialog font's average
// character width and height; until the raster GDI measures fonts, the classic values of an 8-point
// dialog font at 96 pixels per inch stand for every font, scaled by its point size.
#pragma once

#include "platform/win/types.h"

namespace kvt::user {

struct BaseUnits {
  int x = 6;   // average character width in pixels
  int y = 13;  // character height in pixels
};

BaseUnits DialogFontBaseUnits(WORD pointSize);
// Dialog units to pixels: x * base.x / 4, y * base.y / 8, rounded as MulDiv does.
RECT DialogUnitsToPixels(const RECT& units, const BaseUnits& base);

}  // namespace kvt::user
