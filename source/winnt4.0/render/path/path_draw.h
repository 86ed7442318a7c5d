// Strokes and fills of engine paths: an ellipse or one rectangle as a shape command, any other path
// through the path construction commands.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

// Draw modes of 'A','K'.
constexpr BYTE kDrawStroke = 1;
constexpr BYTE kDrawFill = 2;
constexpr BYTE kDrawStrokeAndFill = 3;

BOOL StrokePath_pdl(Pdev* pdev, PATHOBJ* path, XFORMOBJ* xform, BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line,
                    MIX mix);
// selfClip: the rectangle clip a one-rectangle fill is intersected with instead of a clip command.
BOOL FillPath_pdl(Pdev* pdev, PATHOBJ* path, CLIPOBJ* selfClip, BRUSHOBJ* brush, POINTL* origin, MIX mix,
                  ULONG fillMode);
BOOL StrokeAndFillPath_pdl(Pdev* pdev, PATHOBJ* path, XFORMOBJ* xform, BRUSHOBJ* stroke, LINEATTRS* line,
                           BRUSHOBJ* fill, POINTL* origin, MIX mix, ULONG fillMode);

}  // namespace kvt::render
