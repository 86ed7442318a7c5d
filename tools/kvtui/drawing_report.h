// What the "drawn" step prints about a control: what it draws when it paints, part by part, each
// where it lands: the bitmaps with the resources they were made from, the texts with their font and
// colour, the icons, the outlined shapes with their pen, the colour table its context takes, and
// whether the paint drew anything at all; for a list box or combo box also each line as its owner
// draws it, with the line's height.
#pragma once

#include "platform/win/types.h"

namespace kvt::ui {

void PrintDrawn(HWND control);

}  // namespace kvt::ui
