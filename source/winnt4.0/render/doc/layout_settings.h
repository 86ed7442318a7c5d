// The placement words of the layout record from the devmode: 180-degree rule, binding and its
// margins, zoom, shrinking, print origin and print-position adjustment. They drive the page matrices.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// Fills the words in the PDEV's LayoutInfo (its N-up must be set); -1 for a binding side or a zoom
// the layout cannot use.
INT FillLayoutSettings(Pdev* pdev);

}  // namespace kvt::render
