// Images of job scripts: PNG files read through libpng into engine bitmaps, and the generated
// picture of an image statement without a file.
#pragma once

#include <string>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/ddi_types.h"

namespace kvt::print {

// A 24-bit bottom-up engine bitmap in the Windows pixel order (blue, green, red); null with a reason.
engine::Owned<SURFOBJ> ReadPngBitmap(const std::string& path, std::string* error);
// A colour gradient of the given size.
engine::Owned<SURFOBJ> GeneratedBitmap(LONG width, LONG height);

}  // namespace kvt::print
