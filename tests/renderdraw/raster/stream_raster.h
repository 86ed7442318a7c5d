// Test-only rasteriser of the KVT drawing commands: each command of a decoded stream becomes the cairo
// call that draws what it means, in device pixels. Text, patterns and page matrices are not drawn.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "stream_reader.h"

namespace kvt::test {

// Draws the commands onto the cairo context; the names of commands it does not draw go to skipped.
// With a page base, each FF EC matrix (drawing pixels to 1/72 inch, y upwards) places the drawing
// that follows, and the base then takes 1/72 inch to the raster.
void DrawKvtCommands(cairo_t* cr, const std::vector<dump::KvtParsedCommand>& commands,
                     std::vector<std::string>* skipped, const cairo_matrix_t* pageBase = nullptr);

}  // namespace kvt::test
