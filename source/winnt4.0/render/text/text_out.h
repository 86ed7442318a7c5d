// DrvTextOut: the opaque rectangle, the glyphs batch by batch, the extra rectangles.
#pragma once

#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_font.h"
#include "winnt4.0/render/ddi/ddi_types.h"

namespace kvt::render {

BOOL TextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
             BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, MIX mix);

}  // namespace kvt::render
