// Drawing-command writers that read the engine's objects: line attributes and the line transform,
// and the pattern of a brush. Letter writers: 1 when written whole, else 0.
#pragma once

#include "platform/engine/engine_draw.h"
#include "winnt4.0/render/brush/realized_brush.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::stream {

// Transform-kind bit of the graphics state: a line transform is in force.
constexpr DWORD kXformLine = 0x4;

// The pen: join, cap, miter limit, width and style of a geometric line; width and style of a cosmetic one.
BOOL kvt_setlineattrs(PKVTSTREAM s, const LINEATTRS* line);
// FF EC with the line transform combined with the current transform; sets kXformLine on success.
BOOL kvt_geolinexform(PKVTSTREAM s, const LINEATTRS* line, XFORMOBJ* xform);
// The brush of an image drawn with a raster operation that uses it.
BOOL kvt_setpattern(PKVTSTREAM s, BRUSHOBJ* brush, POINTL origin);

// The pixels of a realized pattern brush as the pattern writers read them.
KvtBrushBits BrushBitsOf(const render::RealizedBrush* brush);

}  // namespace kvt::stream
