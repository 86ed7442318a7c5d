// The rotation gate before compression: large images are turned a quarter turn when the rendering
// driver asks for it, and the placement of the image follows the turn.
#pragma once

#include "platform/win/types.h"

struct ImgRotHandle;
struct ImageCompRequest;

inline constexpr LONG kRotateMinimumSide = 65;

// The placement values that precede width and height in the draw-image payload: 16-bit in CQ,
// floats in Cq.
template <class Value>
struct ImagePlacement {
  Value x, y, a, b, c, d, e, f;
};

// The data to use: `data` unturned, or the handle's turned buffer, in which case width and height of
// the request are exchanged and the placement follows the turn. A zero d leaves y as it is.
BYTE* GetRotateImage(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& request, BYTE* data,
                     ImagePlacement<SHORT>& placement);
BYTE* GetRotateImageF(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& request, BYTE* data,
                      ImagePlacement<float>& placement);
