// The print-time side of stamp and header/footer placement: font and frame-pen sizes at the device's
// resolution and the joining of header/footer parts that share a place. The placement itself is the
// data core's, which the stamp preview uses as well.
#pragma once

#include <string>
#include <vector>

#include "core/stamps/stamp_placement.h"
#include "platform/win/types.h"

// The frame's pen width: the font height in pixels x 0.07 for a bold font, else x 0.06, truncated.
LONG FramePenWidth(LONG pointHeight, LONG resolution, bool bold);
// A LOGFONT height or width in points as device pixels at the resolution (negative: character height).
LONG PointsToPixels(LONG points, LONG resolution);

// The texts of the six header/footer parts drawn in place order: a part is followed by every later
// part with the same placement code (" : " between them; an empty user-and-host part is left out);
// parts with code 0xFFFF are not drawn. Entries are {placement code, text}.
struct PlacedText {
  WORD code;
  std::u16string text;
};
std::vector<PlacedText> JoinHeaderFooterParts(const WORD (&codes)[6], const std::u16string (&texts)[6]);
