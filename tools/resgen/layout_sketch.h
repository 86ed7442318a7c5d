// Our own simple sketches for the layout pictures: one drawing per sketch kind, on magenta, with the
// index digits of the row that first uses the picture.
#pragma once

#include "picture_canvas.h"

#include <string>
#include <vector>

namespace resgen {

bool IsKnownSketch(const std::string& sketch);

PictureCanvas DrawLayoutSketch(const std::string& sketch, int width, int height, const std::vector<uint32_t>& digits);

}  // namespace resgen
