// The drawings of the fixed icons and bitmaps of the resource module (data/resources/pictures.yaml):
// each entry names a drawing ("draw") and the facts it shows (paper orientation, edge, count ...).
// Icons are drawn at 16 and 32 pixels on magenta, the transparent colour.
#pragma once

#include "picture_canvas.h"

#include <map>
#include <string>

namespace resgen {

// An entry's facts: key -> value, as written in the description.
using PictureFacts = std::map<std::string, std::string>;

bool IsKnownIconDrawing(const std::string& draw);
bool IsKnownBitmapDrawing(const std::string& draw);

// Throws DescriptionError for a fact the drawing needs and the entry lacks or gives a bad value.
PictureCanvas DrawIconArt(const std::string& draw, const PictureFacts& facts, int size);
PictureCanvas DrawBitmapArt(const std::string& draw, const PictureFacts& facts, int width, int height);

}  // namespace resgen
