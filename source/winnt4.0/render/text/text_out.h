// DrvTextOut: the opaque rectangle, the glyphs batch by batch, the extra rectangles.
#pragma once

#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_font.h"
#include "platform/engine/ddi_types.h"

namespace kvt::render {

BOOL TextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
             BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, MIX mix);

}  // namespace kvt::render
